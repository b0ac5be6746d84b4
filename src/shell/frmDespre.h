/*
 * Declares a dialog without state that OK ends as accepted.
 */
#pragma once

#include <QDialog>

// The About box.
class frmDespre : public QDialog {
    Q_OBJECT
public:
    explicit frmDespre(QWidget* parent = nullptr);
public slots:
    void cmdOK_Click() { accept(); }
};
