/*
 * Builds the panel's bilingual messages: system error numbers and file-status problems become
 * fixed Russian and English phrases, and each message joins a head naming the file, folder or
 * program with that reason in parentheses. An empty reason leaves the head alone, so a status with
 * no problem gives a bare head. Both languages are built together, and the caller picks one
 * through PanelText::Text or InLanguage.
 */
#include "panel_texts.h"

#include <cerrno>

namespace krtz {

namespace {

// Appends a tail to each language, as ProgramNotStartedText does with ": <program>".
PanelText Join(const PanelText &a, const char *ru, const char *en) { return {a.ru + ru, a.en + en}; }

// "<head> (<why>)", or the head alone when there is no reason.
PanelText WithReason(PanelText head, const PanelText &why) {
  if (why.empty()) return head;
  return {head.ru + " (" + why.ru + ")", head.en + " (" + why.en + ")"};
}

}  // namespace

const char *InLanguage(int language, const char *russian, const char *english) {
  // Only 1 selects English; 0 and any other value give Russian, as PanelText::Text does.
  return language == 1 ? english : russian;
}

// EACCES and EPERM, EMFILE and ENFILE, EBUSY and ETXTBSY share a text.
PanelText SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return {"нет такого файла или папки", "no such file or folder"};
    case ENOTDIR: return {"часть пути не является папкой", "a part of the path is not a folder"};
    case EACCES:
    case EPERM: return {"нет прав доступа", "access denied"};
    case ENOSPC: return {"на диске нет места", "the disk is full"};
    case EDQUOT: return {"дисковая квота исчерпана", "the disk quota is used up"};
    case EFBIG: return {"файл превысил допустимый размер", "the file exceeds the size allowed"};
    case EROFS: return {"диск доступен только для чтения", "the disk is read-only"};
    case EISDIR: return {"это папка, а не файл", "it is a folder, not a file"};
    case ELOOP: return {"слишком много символических ссылок", "too many symbolic links"};
    case ENAMETOOLONG: return {"слишком длинное имя", "the name is too long"};
    case EEXIST: return {"файл уже существует", "the file already exists"};
    case EIO: return {"ошибка ввода-вывода", "input or output error"};
    case EMFILE:
    case ENFILE: return {"открыто слишком много файлов", "too many files are open"};
    case ENOMEM: return {"не хватает памяти", "not enough memory"};
    case EBUSY:
    case ETXTBSY: return {"файл занят", "the file is busy"};
    case ENOEXEC: return {"файл не является программой", "the file is no program"};
    case EINVAL: return {"недопустимый аргумент", "invalid argument"};
    default: {
      // An unlisted number N is shown as digits: "system error N".
      const std::string n = std::to_string(error);
      return {"системная ошибка " + n, "system error " + n};
    }
  }
}

PanelText FileProblemText(const sys::FileStatus &status) {
  // A nonzero error number wins over the problem kind: the read failure in ReadTableFile sets
  // Failed with errno, so the shown reason comes from errno.
  if (status.error != 0) return SystemErrorText(status.error);
  switch (status.problem) {
    // None gives an empty text, which WithReason drops.
    case sys::FileProblem::None: return {};
    case sys::FileProblem::Missing: return SystemErrorText(ENOENT);
    case sys::FileProblem::NotRegular:
      return {"это не обычный файл, а папка, канал или устройство",
              "not a regular file but a folder, a FIFO or a device"};
    case sys::FileProblem::TooLarge: return {"файл слишком велик", "the file is too large"};
    case sys::FileProblem::NoAccess: return SystemErrorText(EACCES);
    case sys::FileProblem::ReadOnly: return {"файл только для чтения", "the file is read-only"};
    case sys::FileProblem::NoTemporary:
      return {"рядом с файлом не создаётся временный файл", "no temporary file can be made beside it"};
    // Failed with error 0 ends in the generic text below.
    case sys::FileProblem::Failed: break;
  }
  return {"ошибка системы", "an error of the system"};
}

PanelText FileNotOpenedText(const std::string &file, const sys::FileStatus &status) {
  return WithReason({file + ": файл не открывается", file + ": the file cannot be opened"}, FileProblemText(status));
}

PanelText FileNotWrittenText(const std::string &file, const sys::FileStatus *status) {
  PanelText head{file + ": файл не записан", file + ": the file cannot be written"};
  // Without a status, no reason part is added.
  return status == nullptr ? head : WithReason(head, FileProblemText(*status));
}

PanelText SettingsFolderNotMadeText(const std::string &folder, int error) {
  // Error 0 means a file already holds the folder's name; any other number is explained as a
  // system error.
  const PanelText why = error != 0 ? SystemErrorText(error)
                                   : PanelText{"на её пути лежит файл", "a file of that name is in the way"};
  return WithReason({"Папка настроек \"" + folder + "\" не создаётся",
                     "The settings folder \"" + folder + "\" cannot be made"},
                    why);
}

PanelText FolderNotEnteredText(const std::string &folder, int error) {
  return WithReason({"Не удаётся перейти в папку \"" + folder + "\"", "Cannot change to the folder \"" + folder + "\""},
                    SystemErrorText(error));
}

PanelText DamagedRecordsText(const std::string &file, const std::string &list) {
  return {file + ": повреждённые записи прочитаны как \"Сигнал не выбран\":" + list,
          file + ": damaged records read as no signal:" + list};
}

PanelText SettingsProblemText(const PanelText &reason) {
  PanelText head{"Ошибка в файлах настроек панели:\n", "Error in the panel's settings files:\n"};
  return {head.ru + reason.ru, head.en + reason.en};
}

PanelText ProgramNotStartedText(const PanelText &what, const std::string &program, int error) {
  // The program name follows ": " in both languages, then the error in parentheses.
  return WithReason(Join(what, (": " + program).c_str(), (": " + program).c_str()), SystemErrorText(error));
}

}  // namespace krtz
