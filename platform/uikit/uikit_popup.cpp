// uikit popups: every popup goes through one replaceable responder (Qt dialogs by default).
#include "uikit/uikit_internal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

std::string FromQ(const QString &s) { return s.toStdString(); }

// Builds a Qt name filter from a list like "*.sig;*.txt".
QString QtFilter(const std::string &list)
{
    if (list.empty())
        return QStringLiteral("*");
    QString f = QString::fromUtf8(list.c_str());
    f.replace(QLatin1Char(';'), QLatin1Char(' '));
    return f + QStringLiteral(";;*");
}

PopupAnswer QtResponder(const PopupRequest &r)
{
    PopupAnswer a;
    QWidget *parent = QApplication::activeWindow();
    QString title = QString::fromUtf8(r.title.c_str()), text = QString::fromUtf8(r.text.c_str());
    switch (r.kind) {
    case PopupRequest::Message:
        QMessageBox::information(parent, title, text);
        a.result = 0;
        break;
    case PopupRequest::Confirm:
        a.result = QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
                           QMessageBox::Yes
                       ? 1
                       : 0;
        break;
    case PopupRequest::Generic: {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
        std::vector<QAbstractButton *> buttons;
        for (const std::string &b : r.buttons)
            buttons.push_back(box.addButton(QString::fromUtf8(b.c_str()), QMessageBox::AcceptRole));
        box.exec();
        a.result = 0;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                a.result = static_cast<int>(i) + 1;
        break;
    }
    case PopupRequest::FileSelect: {
        QString dir = QString::fromUtf8(r.defaultDirectory.c_str());
        QString start = r.defaultFile.empty() || r.defaultFile.find('*') != std::string::npos
                            ? dir
                            : dir + QLatin1Char('/') + QString::fromUtf8(r.defaultFile.c_str());
        QString path = r.buttonKind == VAL_SAVE_BUTTON
                           ? QFileDialog::getSaveFileName(parent, title, start, QtFilter(r.filter))
                           : QFileDialog::getOpenFileName(parent, title, start, QtFilter(r.filter));
        if (path.isEmpty()) {
            a.result = VAL_NO_FILE_SELECTED;
        } else {
            a.path = FromQ(path);
            a.result = QFileInfo::exists(path) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
        }
        break;
    }
    case PopupRequest::Prompt: {
        bool ok = false;
        QString s = QInputDialog::getText(parent, title, text, QLineEdit::Normal, QString(), &ok);
        a.result = ok ? 1 : 0;
        a.path = ok ? FromQ(s) : std::string();
        break;
    }
    }
    return a;
}

PopupResponder &Current()
{
    static PopupResponder r;
    return r;
}

PopupAnswer Ask(const PopupRequest &r)
{
    PopupResponder &cur = Current();
    if (cur)
        return cur(r);
    return QtResponder(r);
}

std::string S(const char *s) { return s ? s : ""; }

}  // namespace

PopupResponder SetPopupResponder(PopupResponder responder)
{
    PopupResponder previous = std::move(Current());
    Current() = std::move(responder);
    return previous;
}

int MessagePopup(const char *title, const char *message)
{
    PopupRequest r{PopupRequest::Message, S(title), S(message), {}, {}, {}, {}, VAL_LOAD_BUTTON};
    Ask(r);
    return 0;
}

int ConfirmPopup(const char *title, const char *message)
{
    PopupRequest r{PopupRequest::Confirm, S(title), S(message), {}, {}, {}, {}, VAL_LOAD_BUTTON};
    return Ask(r).result ? 1 : 0;
}

int GenericMessagePopup(const char *title, const char *message, const char *button1, const char *button2,
                        const char *button3)
{
    PopupRequest r{PopupRequest::Generic, S(title), S(message), {}, {}, {}, {}, VAL_LOAD_BUTTON};
    for (const char *b : {button1, button2, button3})
        if (b && *b)
            r.buttons.emplace_back(b);
    int result = Ask(r).result;
    return result >= 1 && result <= static_cast<int>(r.buttons.size()) ? result : 0;
}

int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonKind, char *pathName, std::size_t capacity)
{
    PopupRequest r{PopupRequest::FileSelect, S(title), {}, {}, S(defaultDirectory), S(defaultFileSpec),
                   S(fileTypeList), buttonKind};
    PopupAnswer a = Ask(r);
    if (a.result == VAL_NO_FILE_SELECTED || a.path.empty()) {
        if (pathName && capacity)
            pathName[0] = '\0';
        return VAL_NO_FILE_SELECTED;
    }
    if (!pathName || capacity == 0)
        return UIE_BAD_VALUE;
    if (a.path.size() >= capacity) {
        // A path cut to fit would name another file: report it as not selected.
        pathName[0] = '\0';
        return VAL_NO_FILE_SELECTED;
    }
    uikit_detail::CopyString(a.path, pathName, capacity);
    return a.result == VAL_NEW_FILE_SELECTED ? VAL_NEW_FILE_SELECTED : VAL_EXISTING_FILE_SELECTED;
}

int PromptPopup(const char *title, const char *message, char *response, std::size_t capacity)
{
    PopupRequest r{PopupRequest::Prompt, S(title), S(message), {}, {}, {}, {}, VAL_LOAD_BUTTON};
    PopupAnswer a = Ask(r);
    if (!response || capacity == 0)
        return UIE_BAD_VALUE;
    uikit_detail::CopyString(a.result ? a.path : std::string(), response, capacity);
    return a.result ? 0 : -1;
}

int ShowHtmlHelp(const char *file)
{
    if (!file || !*file)
        return UIE_BAD_VALUE;
    QString name = QString::fromUtf8(file);
    QFileInfo info(name);
    if (info.isRelative())
        info = QFileInfo(QDir(QCoreApplication::applicationDirPath()), name);
    if (!info.isFile())
        return UIE_NOT_FOUND;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? 0 : UIE_CANNOT_OPEN;
}
