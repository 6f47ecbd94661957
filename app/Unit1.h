#pragma once

// The program's only window: the Chinese name, the gender, the wish, the submit button and
// the result list. Its layout is Unit1.ui; its logic is its three handlers.

#include "app/toolkit/TComboBox.h"
#include "app/toolkit/TForm.h"
#include "app/toolkit/TListBox.h"
#include "data_access/TADOConnection.h"
#include "data_access/TADOQuery.h"
#include "picker/random_source.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

class TForm1 : public ename::app::TForm {
    Q_OBJECT

public:
    // Reads the layout; the failure to make a component leaves the constructor.
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    ename::app::TComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    ename::app::TListBox* ListBox1 = nullptr;
    // Freed in the reverse order: the query, closed if still open, before its connection.
    std::unique_ptr<ename::data_access::TADOConnection> ADOConnection1;
    std::unique_ptr<ename::data_access::TADOQuery> ADOQuery1;

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void FormClose(QObject* Sender, ename::app::TCloseAction& Action);

private:
    // The picker's draws: from 0 at every start, for as long as the window (the whole run).
    ename::picker::RandomSource randomSource_;
};

// The one main window, while it exists.
extern TForm1* Form1;
