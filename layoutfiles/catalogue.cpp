#include "layoutfiles/catalogue.h"

#include <cstdlib>
#include <cstring>

#include "layoutfiles/config_file.h"
#include "layoutfiles/layout_error_box.h"
#include "layoutfiles/layout_reader.h"
#include "layoutfiles/program_folder.h"
#include "layoutfiles/text_loss.h"
#include "platform/shell.h"
#include "platform/wtext.h"

namespace {

// A listed name is what a layout slot of the configuration file stores, and that file has no
// escape: a name that would not come back from it would name no file, and the engine would not
// start. Names too long for a layout are left to the reader's own message.
bool NameFitsConfiguration(const WChar* name, LayoutError& error) {
  if (wtext::Length(name) >= kConfigTextLength) return true;
  const int at = ConfigTextLoss(name);
  if (at < 0) return true;
  LayoutFaultInfo fault = MakeLayoutFault(LayoutFault::NameNotStorable);
  fault.column = static_cast<int16_t>(at);
  SetLayoutError(error, name, 0, fault);
  return false;
}

// Layouts past the table's end are read all the same, so that a faulty one still shows its
// message; the good ones are counted and named together at the end.
void TellOfLeftOut(int leftOut) {
  WChar text[256];
  wtext::Format(text, 256,
                leftOut == 1 ? u"%d more layout file is not offered in the layout lists, which hold at most %d "
                               u"layouts. Remove the layout files you do not use from the program folder."
                             : u"%d more layout files are not offered in the layout lists, which hold at most %d "
                               u"layouts. Remove the layout files you do not use from the program folder.",
                leftOut, kMaxCatalogueEntries);
  plat::ShowMessageBox(text, u"Error", plat::kMbOk | plat::kMbIconExclamation);
}

}  // namespace

bool BuildLayoutCatalogue(LayoutCatalogue& catalogue) {
  std::memset(&catalogue, 0, sizeof catalogue);
  WChar pattern[kMaxPathLength];
  if (!ProgramFolderPath(u"*.TVL", pattern, kMaxPathLength)) return true;
  auto* scratch = static_cast<KeyLayout*>(std::malloc(sizeof(KeyLayout)));
  if (scratch == nullptr) return true;

  // A name too long for the listing's buffer comes back cut; the reader refuses it as too long
  // rather than reading another file.
  WChar name[kMaxPathLength];
  LayoutError error;
  plat::FileList find = plat::OpenFileList(pattern, name, kMaxPathLength);
  if (find != nullptr) {
    do {
      if (!NameFitsConfiguration(name, error) || !ReadLayoutFile(name, *scratch, error)) {
        ShowLayoutError(error);  // the user learns of a broken layout before the settings open
        continue;
      }
      if (catalogue.count >= kMaxCatalogueEntries) {
        ++catalogue.leftOut;
        continue;
      }
      LayoutCatalogueEntry& entry = catalogue.entries[catalogue.count];
      wtext::Copy(entry.fileName, kCatalogueNameLength, name);
      wtext::Copy(entry.layoutName, kCatalogueNameLength, scratch->name);
      ++catalogue.count;
    } while (plat::NextListedFile(find, name, kMaxPathLength));
    plat::CloseFileList(find);
  }
  std::free(scratch);
  if (catalogue.leftOut > 0) TellOfLeftOut(catalogue.leftOut);
  return true;
}
