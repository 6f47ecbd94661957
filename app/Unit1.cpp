#include "app/Unit1.h"

#include "app/first_submit_warm_up.h"
#include "app/handler_boundary.h"
#include "app/maker_web_page.h"
#include "app/program_file.h"
#include "app/toolkit/list_box_lines.h"
#include "data_access/component_setup.h"
#include "data_access/connection_string.h"
#include "picker/name_picker.h"
#include "ui_Unit1.h"

#include <QDesktopServices>
#include <functional>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    Ui::TForm1 layout;
    layout.setupUi(this);
    Label1 = layout.Label1;
    Edit1 = layout.Edit1;
    ComboBox1 = layout.ComboBox1;
    Label2 = layout.Label2;
    Label3 = layout.Label3;
    Edit2 = layout.Edit2;
    Button1 = layout.Button1;
    ListBox1 = layout.ListBox1;

    // The non-visual components, stored after the controls, with their stored settings (a
    // Designer file holds widgets only).
    ADOConnection1 =
        std::make_unique<ename::data_access::TADOConnection>(QStringLiteral("ADOConnection1"));
    ADOQuery1 = std::make_unique<ename::data_access::TADOQuery>(QStringLiteral("ADOQuery1"));
    ename::data_access::setUpComponents(*ADOConnection1, *ADOQuery1);

    // Owned by the list; it draws nothing the user sees.
    new ename::app::FirstSubmitWarmUp(*ListBox1);

    // The layout's bindings of events to handlers.
    OnCreate = std::bind_front(&TForm1::FormCreate, this);
    OnClose = std::bind_front(&TForm1::FormClose, this);
    connect(Button1, &QPushButton::clicked, this,
            ename::app::handler(this, &TForm1::Button1Click, Button1));

    loaded();
}

void TForm1::FormCreate(QObject* /*Sender*/) {
    for (const QString& gender : ename::picker::pickedGenders())
        ComboBox1->appendItem(gender);
    // Without a path of its own file the program has no folder: the description then names
    // the database by a relative path, which the provider refuses as an invalid path rather
    // than look for it in the working folder.
    ADOConnection1->setConnectionString(ename::data_access::nameDatabaseDescription(
        ename::app::programFilePath().value_or(QString())));
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    ename::app::ListBoxLines lines(*ListBox1);
    ename::picker::submitNames(*ADOQuery1, randomSource_, ComboBox1->currentText(), lines);
}

void TForm1::FormClose(QObject* /*Sender*/, ename::app::TCloseAction& /*Action*/) {
    // Handed to the desktop's handler, which does not wait for the browser; whether it could
    // be asked is not looked at, and a failure shows nothing.
    QDesktopServices::openUrl(ename::app::makerWebPage());
}
