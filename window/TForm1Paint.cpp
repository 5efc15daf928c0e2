// The panels' handlers: a repaint draws a panel's lamps again, the beacon
// and analog lamps from the controls that hold their state.

#include "Indicators.h"
#include "PanelPainting.h"
#include "PanelSurface.h"
#include "TForm1.h"

void TForm1::Shape1Paint(Gtk::Widget*) { PaintCommandLampsGrey(); }

// The lamp shows whether a beacon goes out: after the window is uncovered or
// first shown it must agree with what Write Conf. would send.
void TForm1::Shape4Paint(Gtk::Widget*) {
  DrawBeaconIndicator(kBeaconLampX, kBeaconLampY, RadioButton3->get_active() ? kGrey : kGreen);
}

void TForm1::calira(Gtk::Widget*) {
  DrawOnPanel(*Shape2, [](TCanvas& canvas, int width, int height) {
    DrawAnalogFrame(canvas, width, height);
  });
  PaintAnalogLamp(kGrey);
  if (CheckBox3->get_active()) PaintAnalogLamp(kGreen);
}

// The analog lamp stands at the middle of Shape2, whatever its size.
void TForm1::PaintAnalogLamp(TColor colour) {
  const TPanelSize size = PanelSize(*Shape2);
  DrawAnalogIndicator(size.width / 2 - 13, size.height / 2 - 18, colour);
}

// The panels draw from their own size at every repaint: a new size needs
// nothing more.
void TForm1::Shape1ChangeBounds(Gtk::Widget*) {}
void TForm1::Shape2ChangeBounds(Gtk::Widget*) {}
void TForm1::Shape3ChangeBounds(Gtk::Widget*) {}
// Bound to nothing: calira paints Shape2.
void TForm1::Shape2Paint(Gtk::Widget*) {}
