#pragma once
// The production workers of a company and year: marks, names, hiring and leaving dates, training.

#include "masters/MasterWindow.h"

class QComboBox;

class frmLucratori : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit frmLucratori(QWidget* parent = nullptr);

public slots:
    void CmbUtiliz_Click();

private:
    QComboBox* CmbUtiliz;
};

namespace masters {
// The training level a choice of the level box stands for: "C" qualified, "N" otherwise.
QString workerLevel(const QString& choice);
// A hiring or leaving date as it is kept: empty for none, else dd.MM.yyyy. Throws Refused
// ("Data incorecta!") naming the box when the text is not a date.
QString workerDate(const QString& typed, const QString& box);
}  // namespace masters
