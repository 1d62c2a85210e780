// The editor's settings file "wavsmith.ini": section "ENGLISH", item "ENGLISH", "1" for an
// English interface, "0" for Russian.
#pragma once

namespace wavsmith {

struct LanguageSetting {
  bool ok = false;     // the file was read and holds a whole number under ENGLISH/ENGLISH
  int langFlag = 0;    // 1 English (any non-zero number), 0 Russian; 0 when !ok
};

// Reads the language setting. A missing or unreadable file, a missing item or a value that is
// not a whole number gives ok = false and Russian.
LanguageSetting ReadLanguageSetting(const char *path);

// Writes the whole settings file with the one item; returns 0 or a negative status.
int WriteLanguageSetting(const char *path, bool english);

}  // namespace wavsmith
