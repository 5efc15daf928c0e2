#include "TComboBox.h"

struct TComboBox {
  GtkComboBoxEntry parent;
  gboolean letting_go;  // the change under way is the box's own letting go
  guint edit_report;    // the held-back report of an edit, 0 when none
  gboolean reporting;   // the change under way is that report
};

struct TComboBoxClass {
  GtkComboBoxEntryClass parent_class;
};

G_DEFINE_TYPE(TComboBox, t_combo_box, GTK_TYPE_COMBO_BOX_ENTRY)

namespace {

TComboBox* Self(gpointer box) {
  return G_TYPE_CHECK_INSTANCE_CAST(box, T_TYPE_COMBO_BOX, TComboBox);
}

// The arrow is the box's own toggle button.
void KeepOutOfFocus(GtkWidget* part, gpointer) {
  if (GTK_IS_TOGGLE_BUTTON(part)) gtk_widget_set_can_focus(part, FALSE);
}

// Every style set may make the arrow anew (when the theme switches the
// list's look), the first one before the box can take the focus.
void StyleSet(GtkWidget* widget, GtkStyle* previous) {
  GTK_WIDGET_CLASS(t_combo_box_parent_class)->style_set(widget, previous);
  gtk_container_forall(GTK_CONTAINER(widget), KeepOutOfFocus, nullptr);
}

// The list draws every row with the box's own renderers, which take the
// theme's font unless told another.
void RowsTakeTheFieldsFont(GtkWidget* field, GtkStyle*, gpointer box) {
  GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(box));
  for (GList* cell = cells; cell != nullptr; cell = cell->next)
    if (GTK_IS_CELL_RENDERER_TEXT(cell->data))
      g_object_set(cell->data, "font-desc", gtk_widget_get_style(field)->font_desc, nullptr);
  g_list_free(cells);
}

void DropEditReport(TComboBox* self) {
  if (self->edit_report == 0) return;
  g_source_remove(self->edit_report);
  self->edit_report = 0;
}

gboolean ReportEdit(gpointer box) {
  TComboBox* self = Self(box);
  self->edit_report = 0;
  self->reporting = TRUE;
  g_signal_emit_by_name(box, "changed");
  self->reporting = FALSE;
  return FALSE;
}

// Connected before any handler from outside, so none of them hears what
// it stops. One action of the user can change the text twice (a key or a
// paste over a selection deletes it, then inserts), all within the one
// event's handling; the handlers hear the edit once, as soon as that
// handling is done, before the next event. A pick is heard at once and
// takes the place of an edit not yet heard.
void HoldBackEdits(GtkComboBox* box, gpointer) {
  TComboBox* self = Self(box);
  if (self->letting_go) {
    g_signal_stop_emission_by_name(box, "changed");
  } else if (gtk_combo_box_get_active(box) >= 0) {
    DropEditReport(self);
  } else if (!self->reporting) {
    g_signal_stop_emission_by_name(box, "changed");
    if (self->edit_report == 0)
      self->edit_report = g_idle_add_full(G_PRIORITY_HIGH, ReportEdit, box, nullptr);
  }
}

void LetGoOfTheRow(GtkComboBox* box) {
  Self(box)->letting_go = TRUE;
  gtk_combo_box_set_active(box, -1);
  Self(box)->letting_go = FALSE;
}

// Runs after the handlers of "changed", before those connected "after".
void Changed(GtkComboBox* box) {
  if (GTK_COMBO_BOX_CLASS(t_combo_box_parent_class)->changed)
    GTK_COMBO_BOX_CLASS(t_combo_box_parent_class)->changed(box);
  if (gtk_combo_box_get_active(box) >= 0) LetGoOfTheRow(box);
}

void Dispose(GObject* object) {
  DropEditReport(Self(object));
  G_OBJECT_CLASS(t_combo_box_parent_class)->dispose(object);
}

}  // namespace

static void t_combo_box_class_init(TComboBoxClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = Dispose;
  GTK_WIDGET_CLASS(klass)->style_set = StyleSet;
  GTK_COMBO_BOX_CLASS(klass)->changed = Changed;
}

static void t_combo_box_init(TComboBox* self) {
  self->letting_go = FALSE;
  self->edit_report = 0;
  self->reporting = FALSE;
  g_signal_connect(self, "changed", G_CALLBACK(HoldBackEdits), nullptr);
  g_signal_connect(gtk_bin_get_child(GTK_BIN(self)), "style-set",
                   G_CALLBACK(RowsTakeTheFieldsFont), self);
}
