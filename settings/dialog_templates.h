/* The settings utility's two dialog templates, described once.
 *
 * This header is read by the C++ compiler (dialog_templates.cpp turns it into the DialogTemplate
 * records that the simulated device shows) and by the resource compiler (TarvinSettings.rc turns it
 * into the program's dialog resources), so the two cannot drift apart. It therefore holds nothing
 * but macros: each template is a list that a reader expands with its own DIALOG and CONTROL macros.
 *
 *   DIALOG(resourceId, title, looks, x, y, width, height)
 *   CONTROL(id, kind, text, x, y, width, height)      kind: a plat::ControlKind name
 *
 * Positions and sizes are dialog units. The settings dialog arranges its controls itself when it
 * opens, so its positions here only give a sensible first frame.
 */
#ifndef TARVIN_SETTINGS_DIALOG_TEMPLATES_H
#define TARVIN_SETTINGS_DIALOG_TEMPLATES_H

#define TARVIN_DIALOG_FONT_SIZE 8
#define TARVIN_DIALOG_FONT "System"

#define TARVIN_SETTINGS_DIALOG_ID 107
#define TARVIN_READER_DIALOG_ID 108

/* looks: 0, or TARVIN_DIALOG_CENTERED (plat::kDialogCentered) */
#define TARVIN_DIALOG_CENTERED 1

#define TARVIN_SETTINGS_DIALOG(DIALOG, CONTROL)                                 \
  DIALOG(TARVIN_SETTINGS_DIALOG_ID, "Tarvin Settings", 0, 0, 0, 137, 100)       \
  CONTROL(1037, LabelRight, "Keypress delay:", 2, 36, 64, 8)                    \
  CONTROL(1036, LabelRight, "Default Hint:", 2, 58, 64, 8)                      \
  CONTROL(1035, Edit, "", 70, 56, 64, 12)                                       \
  CONTROL(1007, LabelRight, "Switch Keys:", 2, 70, 64, 8)                       \
  CONTROL(1030, Button, "0000", 70, 68, 31, 10)                                 \
  CONTROL(1031, Button, "1111", 103, 68, 31, 10)                                \
  CONTROL(1032, Button, "2222", 70, 78, 31, 10)                                 \
  CONTROL(1033, Button, "3333", 103, 78, 31, 10)                                \
  CONTROL(1018, CheckBox, "Run on startup", 2, 88, 64, 10)                      \
  CONTROL(1019, Button, "Load Now", 70, 88, 64, 10)                             \
  CONTROL(1024, Button, "Save", 2, 100, 64, 10)                                 \
  CONTROL(1012, Button, "About", 70, 100, 64, 10)

#define TARVIN_READER_DIALOG(DIALOG, CONTROL)                                             \
  DIALOG(TARVIN_READER_DIALOG_ID, "Hot Key Reader", TARVIN_DIALOG_CENTERED, 0, 0, 111, 41) \
  CONTROL(1, DefaultButton, "Ok", 7, 22, 18, 12)                                          \
  CONTROL(1017, Button, "Unassign", 27, 22, 37, 12)                                       \
  CONTROL(2, Button, "Cancel", 66, 22, 28, 12)                                            \
  CONTROL(1016, LabelCentered, "Press a button to assign", 7, 7, 87, 10)

#endif
