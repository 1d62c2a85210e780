// uikit popups: every popup goes through one replaceable responder (Qt dialogs by default).
#include "uikit/uikit_internal.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

using namespace uikit_detail;

namespace {

// The generic popup: a text over a row of buttons. Enter and Escape choose the buttons the
// caller bound to them whatever button holds the focus (a focused Qt button would otherwise take
// Enter for itself), and a key bound to no button does nothing.
class GenericDialog : public QDialog {
public:
    GenericDialog(QWidget *parent, const PopupRequest &r) : QDialog(parent), enter_(r.enterButton), escape_(r.escapeButton)
    {
        setWindowTitle(QString::fromUtf8(r.title.c_str()));
        auto *column = new QVBoxLayout(this);
        auto *text = new QLabel(QString::fromUtf8(r.text.c_str()), this);
        text->setTextFormat(Qt::PlainText);
        column->addWidget(text);
        auto *row = new QHBoxLayout;
        row->addStretch();
        for (std::size_t i = 0; i < r.buttons.size(); ++i) {
            auto *b = new QPushButton(QString::fromUtf8(r.buttons[i].c_str()), this);
            b->setAutoDefault(false);
            b->installEventFilter(this);
            const int number = static_cast<int>(i) + 1;
            connect(b, &QPushButton::clicked, this, [this, number] { Choose(number); });
            row->addWidget(b);
            buttons_.push_back(b);
        }
        row->addStretch();
        column->addLayout(row);
        if (r.activeButton >= 1 && r.activeButton <= static_cast<int>(buttons_.size()))
            buttons_[r.activeButton - 1]->setFocus();
    }
    int Chosen() const { return chosen_; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && Key(static_cast<QKeyEvent *>(e)))
            return true;
        return QDialog::eventFilter(watched, e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!Key(e))
            QDialog::keyPressEvent(e);
    }

private:
    // Handles Enter and Escape; true when the key was one of them.
    bool Key(QKeyEvent *e)
    {
        int bound = -1;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            bound = enter_;
        else if (e->key() == Qt::Key_Escape)
            bound = escape_;
        if (bound < 0)
            return false;
        if (bound >= 1 && bound <= static_cast<int>(buttons_.size()))
            Choose(bound);
        return true;
    }
    void Choose(int number)
    {
        chosen_ = number;
        accept();
    }
    int enter_, escape_, chosen_ = 0;
    std::vector<QPushButton *> buttons_;
};

std::string FromQ(const QString &s) { return s.toStdString(); }

// The window a popup belongs to: that of the panel whose callback asks for it, else the window
// the operator is working in, else the first shown top-level panel. Every popup of a command
// thus appears in one place, whichever way the command was started.
QWidget *PopupParent()
{
    const std::vector<int> &served = ServedPanels();
    for (auto it = served.rbegin(); it != served.rend(); ++it) {
        const Panel *p = FindPanel(*it);
        if (p && p->frame && p->frame->window()->isVisible())
            return p->frame->window();
    }
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    for (const Panel *p : AllPanels())
        if (p->parent == 0 && p->frame && p->frame->isVisible())
            return p->frame->window();
    return nullptr;
}

// Places a dialog centred on its parent window (on the screen when it has none), within the
// screen, when it is shown: by then a message box has taken its final size.
class CentreOnParent : public QObject {
public:
    CentreOnParent(QWidget *dialog, QWidget *parent) : QObject(dialog), parent_(parent) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        auto *dialog = qobject_cast<QWidget *>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        // A dialog may still take its size while it is being shown (a message box does, after
        // the show event): it is placed again at each size it takes until it is first painted.
        if (e->type() == QEvent::Show) {
            placing_ = true;
            Centre(dialog);
        } else if (e->type() == QEvent::Resize && placing_) {
            Centre(dialog);
        } else if (e->type() == QEvent::Paint) {
            placing_ = false;
        }
        return false;
    }

private:
    void Centre(QWidget *dialog)
    {
        QScreen *screen = parent_ ? parent_->screen() : dialog->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect();
        const QPoint centre = parent_ ? parent_->frameGeometry().center() : room.center();
        // The size the dialog takes when shown, before it is measured.
        if (!dialog->testAttribute(Qt::WA_Resized))
            dialog->adjustSize();
        QRect r(QPoint(0, 0), dialog->frameGeometry().size());
        r.moveCenter(centre);
        if (!room.isEmpty()) {
            r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width())));
            r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height())));
        }
        // move() places the frame; the frame's margins are the same before and after.
        dialog->move(r.topLeft());
    }
    QPointer<QWidget> parent_;
    bool placing_ = false;
};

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
    QWidget *parent = PopupParent();
    QString title = QString::fromUtf8(r.title.c_str()), text = QString::fromUtf8(r.text.c_str());
    switch (r.kind) {
    case PopupRequest::Message: {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        new CentreOnParent(&box, parent);
        box.exec();
        a.result = 0;
        break;
    }
    case PopupRequest::Confirm: {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        new CentreOnParent(&box, parent);
        a.result = box.exec() == QMessageBox::Yes ? 1 : 0;
        break;
    }
    case PopupRequest::Generic: {
        GenericDialog box(parent, r);
        new CentreOnParent(&box, parent);
        box.exec();
        a.result = box.Chosen();
        break;
    }
    case PopupRequest::FileSelect: {
        QString dir = QString::fromUtf8(r.defaultDirectory.c_str());
        QString start = r.defaultFile.empty() || r.defaultFile.find('*') != std::string::npos
                            ? dir
                            : dir + QLatin1Char('/') + QString::fromUtf8(r.defaultFile.c_str());
        QString path = r.buttonKind == VAL_SAVE_BUTTON
                           // The program asks its own overwrite question once a file is chosen.
                           ? QFileDialog::getSaveFileName(parent, title, start, QtFilter(r.filter), nullptr,
                                                          QFileDialog::DontConfirmOverwrite)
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
                        const char *button3, int activeButton, int enterButton, int escapeButton)
{
    PopupRequest r{PopupRequest::Generic, S(title), S(message), {}, {}, {}, {}, VAL_LOAD_BUTTON};
    for (const char *b : {button1, button2, button3})
        if (b && *b)
            r.buttons.emplace_back(b);
    r.activeButton = activeButton;
    r.enterButton = enterButton;
    r.escapeButton = escapeButton;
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

int SetDialogLanguage(const char *language)
{
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    const QString lang = QString::fromUtf8(language ? language : "");
    if (lang.isEmpty() || lang == QLatin1String("en"))
        return 0;   // Qt's own texts are English
    auto *t = new QTranslator;
    if (!t->load(QStringLiteral("qtbase_") + lang, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return UIE_NOT_FOUND;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return 0;
}
