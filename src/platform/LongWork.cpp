/*
 * Lets one long work run at a time, with a busy pointer and, in a GUI application, a modal
 * progress dialog. The constructor claims the global flag, advance() moves the bar, and the
 * destructor gives back what was claimed. A refused object holds nothing, so its destructor leaves
 * the running work's flag and pointer alone.
 */
#include "platform/LongWork.h"

#include "platform/BusyCursor.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>

namespace {
bool g_running = false;
BusyCursor* g_busy = nullptr;
}  // namespace

LongWork::LongWork(const QString& label, int steps, QWidget* parent)
{
    if (g_running) return;
    g_running = true;
    started_ = true;
    g_busy = new BusyCursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    owners_ = std::make_unique<ui::OwnersKept>(parent);
    dialog_ = std::make_unique<QProgressDialog>(label, QString(), 0, steps, parent);
    dialog_->setObjectName(QStringLiteral("LongWork"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setValue(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

LongWork::~LongWork()
{
    if (!started_) return;
    // The dialog goes first: releasing the owners may delete its parent window, which would delete
    // the dialog a second time.
    dialog_.reset();
    owners_.reset();
    delete g_busy;
    g_busy = nullptr;
    g_running = false;
}

void LongWork::advance(const QString& label)
{
    if (!dialog_) return;
    if (!label.isEmpty()) dialog_->setLabelText(label);
    dialog_->setValue(++done_);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool LongWork::running()
{
    return g_running;
}

QString LongWork::alreadyRunningText()
{
    return QStringLiteral("O alta operatie de lunga durata este in curs. Asteptati sa se termine.");
}
