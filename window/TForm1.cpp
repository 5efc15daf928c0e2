// The window's building from its stored layout, and its life: create and
// close. The handlers live beside it by concern: TForm1Paint, TForm1Controls,
// TForm1Commands, TForm1Port, TForm1Settings.

#include "TForm1.h"

#include "HandlerBinding.h"
#include "StoredLayout.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TApplication& application) : application_(application) {}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
  delete window_;
}

std::unique_ptr<TForm1> TForm1::Create(TApplication& application) {
  std::unique_ptr<TForm1> form(new TForm1(application));
  Form1 = form.get();
  form->Build();
  return form;
}

void TForm1::Build() {
  layout_ = LoadStoredLayout("TForm1");
  FindControl(layout_, "Form1", window_);
  FindControls();
  KeepStoredEntriesOnOneLine();
  ApplyAppearance(layout_, *window_);
  Gtk::Container* client = nullptr;
  FindControl(layout_, "Form1Client", client);
  ApplyTabOrder(layout_, *client);
  BindHandlers(layout_, *this);
  // Realising the window runs FormCreate, bound to it in the layout; from
  // then on the handlers of the interval buttons and "THRESH." run.
  gtk_widget_realize(GTK_WIDGET(window_->gobj()));
  // A title bar with the window menu and a close button, no minimise or
  // maximise; the user may still move and resize the window.
  Glib::RefPtr<Gdk::Window> frame = window_->get_window();
  frame->set_functions(Gdk::FUNC_MOVE | Gdk::FUNC_RESIZE | Gdk::FUNC_CLOSE);
  frame->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_RESIZEH | Gdk::DECOR_TITLE |
                         Gdk::DECOR_MENU);
}

void TForm1::FindControls() {
  FindControl(layout_, "Shape2", Shape2);
  FindControl(layout_, "Shape5", Shape5);
  FindControl(layout_, "Shape4", Shape4);
  FindControl(layout_, "Shape3", Shape3);
  FindControl(layout_, "Label1", Label1);
  FindControl(layout_, "Label2", Label2);
  FindControl(layout_, "Label3", Label3);
  FindControl(layout_, "Label4", Label4);
  FindControl(layout_, "Label5", Label5);
  FindControl(layout_, "Label6", Label6);
  FindControl(layout_, "Label7", Label7);
  FindControl(layout_, "Shape1", Shape1);
  FindControl(layout_, "Label8", Label8);
  FindControl(layout_, "Label9", Label9);
  FindControl(layout_, "Label10", Label10);
  FindControl(layout_, "Edit1", Edit1);
  FindControl(layout_, "Edit2", Edit2);
  FindControl(layout_, "Edit3", Edit3);
  FindControl(layout_, "CheckBox1", CheckBox1);
  FindControl(layout_, "Button1", Button1);
  FindControl(layout_, "Button2", Button2);
  FindControl(layout_, "ComboBox1", ComboBox1);
  FindControl(layout_, "Edit4", Edit4);
  FindControl(layout_, "Edit5", Edit5);
  FindControl(layout_, "Button4", Button4);
  FindControl(layout_, "Button5", Button5);
  FindControl(layout_, "Button6", Button6);
  FindControl(layout_, "RadioGroup2", RadioGroup2);
  FindControl(layout_, "RadioButton3", RadioButton3);
  FindControl(layout_, "RadioButton4", RadioButton4);
  FindControl(layout_, "RadioButton5", RadioButton5);
  FindControl(layout_, "RadioButton6", RadioButton6);
  FindControl(layout_, "RadioButton7", RadioButton7);
  FindControl(layout_, "RadioButton1", RadioButton1);
  Gtk::Widget* upDown = nullptr;
  FindControl(layout_, "UpDown1", upDown);
  UpDown1 = T_UP_DOWN(upDown->gobj());
  FindControl(layout_, "Edit6", Edit6);
  FindControl(layout_, "CheckBox3", CheckBox3);
}

// The port list is filled before korva.ini is read.
void TForm1::FormCreate(Gtk::Widget*) {
  FillPortList();
  LoadSettings();
}

// korva.ini is written before the port is closed.
void TForm1::FormClose(Gtk::Widget*) {
  StoreSettings();
  PortState.Close();
}
