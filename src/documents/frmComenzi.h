/*
 * Adds only a constructor to DocumentRegister, which does the register's work.
 */
#pragma once
// The orders register.

#include "documents/DocumentRegister.h"

class frmComenzi : public documents::DocumentRegister {
    Q_OBJECT
public:
    explicit frmComenzi(QWidget* parent = nullptr);
};
