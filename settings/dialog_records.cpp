/*
 * Expands the shared macro lists into the two DialogTemplate records. Each list is expanded twice:
 * once for the header fields only, and once for the control items only.
 */
#include "settings/dialog_records.h"

#include <iterator>

#include "settings/dialog_templates.h"

namespace {

// The skip macros expand to nothing, so each pass keeps only the part it needs.
#define TARVIN_SKIP_DIALOG(id, title, looks, x, y, width, height)
#define TARVIN_ITEM(id, kind, text, x, y, width, height) {id, plat::ControlKind::kind, text, x, y, width, height},
// The trailing comma lets the items pointer and count follow directly in the initializer.
#define TARVIN_HEAD(id, title, looks, x, y, width, height) \
  id, title, looks, TARVIN_DIALOG_FONT_SIZE, TARVIN_DIALOG_FONT, x, y, width, height,
#define TARVIN_SKIP_CONTROL(id, kind, text, x, y, width, height)

constexpr plat::DialogItem kSettingsItems[] = {TARVIN_SETTINGS_DIALOG(TARVIN_SKIP_DIALOG, TARVIN_ITEM)};
constexpr plat::DialogItem kReaderItems[] = {TARVIN_READER_DIALOG(TARVIN_SKIP_DIALOG, TARVIN_ITEM)};

}  // namespace

// Header fields, then font size 8 and the font name, then kSettingsItems and its count, in
// DialogTemplate's field order.
const plat::DialogTemplate kSettingsDialogTemplate = {
    TARVIN_SETTINGS_DIALOG(TARVIN_HEAD, TARVIN_SKIP_CONTROL) kSettingsItems, std::size(kSettingsItems)};
const plat::DialogTemplate kReaderDialogTemplate = {TARVIN_READER_DIALOG(TARVIN_HEAD, TARVIN_SKIP_CONTROL)
                                                        kReaderItems,
                                                    std::size(kReaderItems)};
