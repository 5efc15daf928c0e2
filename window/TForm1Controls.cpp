// The handlers of the controls that only change what the window shows: the
// interval buttons' lamp and "THRESH." with its up-down and voltage.

#include "Indicators.h"
#include "TForm1.h"

// The interval handlers run for the button switched off and then for the one
// switched on, and do not ask which they are: the lamp ends in the colour of
// the button now checked.
void TForm1::RadioButton3Change(Gtk::Widget*) { DrawBeaconIndicator(kBeaconLampX, kBeaconLampY, kGrey); }
void TForm1::RadioButton4Change(Gtk::Widget*) { DrawBeaconIndicator(kBeaconLampX, kBeaconLampY, kGreen); }
void TForm1::RadioButton5Change(Gtk::Widget*) { DrawBeaconIndicator(kBeaconLampX, kBeaconLampY, kGreen); }
void TForm1::RadioButton6Change(Gtk::Widget*) { DrawBeaconIndicator(kBeaconLampX, kBeaconLampY, kGreen); }
void TForm1::RadioButton7Change(Gtk::Widget*) { DrawBeaconIndicator(kBeaconLampX, kBeaconLampY, kGreen); }
void TForm1::RadioButton1Change(Gtk::Widget*) { DrawBeaconIndicator(kBeaconLampX, kBeaconLampY, kGreen); }

void TForm1::CheckBox3Change(Gtk::Widget*) {
  const bool on = CheckBox3->get_active();
  gtk_widget_set_sensitive(GTK_WIDGET(UpDown1), on);
  PaintAnalogLamp(on ? kGreen : kGrey);
}

int TForm1::UpDownPosition() const {
  return static_cast<int>(gtk_adjustment_get_value(t_up_down_get_adjustment(UpDown1)));
}

void TForm1::UpDown1Click(Gtk::Widget*, TUDBtnType) {
  Label9->set_text(" " + VoltageText(UpDownPosition()) + " V ");
}

// Tenths of a volt, always with a point whatever the locale: 0, 0.1, 2.5, 5.
std::string TForm1::VoltageText(int tenths) {
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

// Bound to nothing: no control carries these events.
void TForm1::CheckBox2Change(Gtk::Widget*) {}
void TForm1::RadioGroup1Click(Gtk::Widget*) {}
