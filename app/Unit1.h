#pragma once

// The program's only window: the Chinese name, the gender, the wish, the submit button and
// the result list. Its layout is Unit1.ui; its logic is its three handlers.

#include "TComboBox.h"
#include "TForm.h"
#include "TListBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <TADOConnection.h>
#include <TADOQuery.h>
#include <memory>
#include <random_source.h>

class TForm1 : public ename::TForm {
    Q_OBJECT

public:
    // Reads the layout; the failure to make a component leaves the constructor.
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    ename::TComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    ename::TListBox* ListBox1 = nullptr;
    // Freed in the reverse order: the query, closed if still open, before its connection.
    std::unique_ptr<ename::TADOConnection> ADOConnection1;
    std::unique_ptr<ename::TADOQuery> ADOQuery1;

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void FormClose(QObject* Sender, ename::TCloseAction& Action);

private:
    // The picker's draws: from 0 at every start, for as long as the window (the whole run).
    ename::RandomSource randomSource_;
};

// The one main window, while it exists.
extern TForm1* Form1;
