// The settings dialog's controls by id: those of its template, and the lists made when it opens.
#pragma once

constexpr int kDelayLabelId = 1037;
constexpr int kHintLabelId = 1036;
constexpr int kHintEditId = 1035;
constexpr int kSwitchLabelId = 1007;
constexpr int kSwitchKeyIds[4] = {1030, 1031, 1032, 1033};
constexpr int kRunOnStartupId = 1018;
constexpr int kLoadUnloadId = 1019;
constexpr int kSaveId = 1024;
constexpr int kAboutId = 1012;
// The shell's Done button and the close button.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;

constexpr int kLayoutListIds[4] = {2000, 2001, 2002, 2003};  // slots 1 to 4
constexpr int kHintModeListId = 2004;
constexpr int kDelayListId = 2005;

// The switch key reader's controls.
constexpr int kReaderUnassignId = 1017;
constexpr int kReaderTextId = 1016;
