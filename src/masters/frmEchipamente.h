#pragma once
// The production equipment of a company and year, with the daily norms the technology sheets
// judge a job's hours by.

#include "masters/MasterWindow.h"

class frmEchipamente : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit frmEchipamente(QWidget* parent = nullptr);
};
