#pragma once
// The executed orders not yet assigned to workers. Nothing assigns orders to workers yet, so the
// list stays empty whatever the data; only "Iesire" acts.

#include <QWidget>

class frmComNerepartizate : public QWidget {
    Q_OBJECT
public:
    explicit frmComNerepartizate(QWidget* parent = nullptr);

    // The one window, brought forward as it stands when it is already open.
    static frmComNerepartizate* showSingle();

public slots:
    void CmdSfFacturi_Click() { close(); }
};
