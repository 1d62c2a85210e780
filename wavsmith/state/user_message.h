// A message the composer hands to its panel for display: a title and a text in
// English and in Russian (UTF-8).
#pragma once

namespace wavsmith {

struct UserMessage {
  const char *titleEn = "";
  const char *textEn = "";
  const char *titleRu = "";
  const char *textRu = "";

  // Texts in the interface language: English when langFlag is non-zero.
  const char *Title(int langFlag) const { return langFlag ? titleEn : titleRu; }
  const char *Text(int langFlag) const { return langFlag ? textEn : textRu; }
};

}  // namespace wavsmith
