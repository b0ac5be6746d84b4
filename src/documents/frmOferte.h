/*
 * Adds only a constructor to DocumentRegister, which does the register's work.
 */
#pragma once
// The offers register.

#include "documents/DocumentRegister.h"

class frmOferte : public documents::DocumentRegister {
    Q_OBJECT
public:
    explicit frmOferte(QWidget* parent = nullptr);
};
