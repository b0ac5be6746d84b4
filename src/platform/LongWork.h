#pragma once
// Long work (backup, restore, year change, monthly profit, large reports): a progress dialog while
// it runs, the busy pointer, and no second long work started meanwhile.

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;
namespace ui {
class OwnersKept;
}

class LongWork {
public:
    // steps: how many advance() calls the work makes (0: an indefinite bar).
    LongWork(const QString& label, int steps, QWidget* parent = nullptr);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // False when another long work was already running: the caller must not start.
    bool started() const { return started_; }
    // One step done; lets the windows repaint (but not take input) meanwhile.
    void advance(const QString& label = QString());

    static bool running();
    // The message a refused start shows.
    static QString alreadyRunningText();

private:
    bool started_ = false;
    // The window the progress shows over is deleted, if closed meanwhile, once the work is done.
    std::unique_ptr<ui::OwnersKept> owners_;
    std::unique_ptr<QProgressDialog> dialog_;
    int done_ = 0;
};
