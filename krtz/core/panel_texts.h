// Operator texts of the front panel that are built while it runs (file and folder problems,
// damaged tables, a program that does not start), in both languages. Every such text is made
// here, so that a message never mixes its language with the system's: the system's errors get
// texts of our own.
#pragma once

#include <string>

#include "sys/safe_file.h"

namespace krtz {

// A text in both languages (empty = nothing to say).
struct PanelText {
  std::string ru, en;
  // The text in a language: 1 English, anything else Russian.
  const std::string &Text(int language) const { return language == 1 ? en : ru; }
  bool empty() const { return ru.empty() && en.empty(); }
};

// The text of one of two literals in a language (1 English, else Russian).
const char *InLanguage(int language, const char *russian, const char *english);

// What a system error number means, in words of our own ("нет такого файла или папки").
PanelText SystemErrorText(int error);
// What is wrong with a file a reader or writer refused, in words of our own.
PanelText FileProblemText(const sys::FileStatus &status);

// "<file>: the file cannot be opened (<why>)"; "<file>: the file cannot be written (<why>)"
// (no reason given: the text ends after "written").
PanelText FileNotOpenedText(const std::string &file, const sys::FileStatus &status);
PanelText FileNotWrittenText(const std::string &file, const sys::FileStatus *status = nullptr);
// The settings folder cannot be made (error 0: a file of that name is in the way), or cannot be
// made the current folder.
PanelText SettingsFolderNotMadeText(const std::string &folder, int error);
PanelText FolderNotEnteredText(const std::string &folder, int error);
// Records of a channel table file that were read as "no signal"; `list` names them (" S1 S4").
PanelText DamagedRecordsText(const std::string &file, const std::string &list);
// The settings problem popup: its first line, then the reason.
PanelText SettingsProblemText(const PanelText &reason);
// A program that could not be started: `what` says which ("Редактор сигналов не запущен").
PanelText ProgramNotStartedText(const PanelText &what, const std::string &program, int error);

}  // namespace krtz
