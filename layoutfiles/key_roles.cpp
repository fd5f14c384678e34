/*
 * Defines the shared role tables and the decoding of command codes. SetInternalFlags and
 * InternalModifierMask reach each role's key set, internal flag and ScanWord flag through the
 * member pointers in kModifierRoles, so every role is handled the same way. DescribeCommand
 * classifies a Key line's command code by range first, then by lookup in a small built-in table.
 */
#include "layoutfiles/key_roles.h"

// The entries must stay in ModifierRole order, because kModifierRoles is indexed by role, for
// example kModifierRoles[command.role].
const ModifierRoleInfo kModifierRoles[kModifierRoleCount] = {
    {RoleShift, 208, &KeyLayout::shiftKeys, &KeyLayout::internalShift, kFlagShift, 0x0101, u"shiftkey", u"ShiftKey"},
    {RoleCapsLock, 212, &KeyLayout::capsLockKeys, &KeyLayout::internalCapsLock, 0, 0x0102, u"capslockkey",
     u"CapslockKey"},
    {RoleWin, 216, &KeyLayout::winKeys, &KeyLayout::internalWin, kFlagWin, 0x0105, u"winkey", u"WinKey"},
    {RoleCtrl, 220, &KeyLayout::ctrlKeys, &KeyLayout::internalCtrl, kFlagCtrl, 0x0103, u"ctrlkey", u"CtrlKey"},
    {RoleAlt, 224, &KeyLayout::altKeys, &KeyLayout::internalAlt, kFlagAlt, 0x0104, u"altkey", u"AltKey"},
};

const AccentRoleInfo kAccentRoles[kAccentLevels] = {
    {1, 228, &KeyLayout::accentKeys, u"AccentKey"},
    {2, 232, &KeyLayout::accent2Keys, u"AccentKey2"},
    {3, 236, &KeyLayout::accent3Keys, u"AccentKey3"},
};

// Caps Lock's flag is 0, so it adds nothing to the mask even when its key set is not empty.
ScanWord InternalModifierMask(const KeyLayout& layout) {
  ScanWord mask = 0;
  for (const ModifierRoleInfo& r : kModifierRoles) {
    if (!KeySetEmpty(layout.*r.keys)) mask |= r.flag;
  }
  return mask;
}

// This only sets flags and never clears them, so it relies on the internal fields starting at 0.
// The key loop is bounded by kMaxKeys as well as by keyCount.
void SetInternalFlags(KeyLayout& layout) {
  for (const ModifierRoleInfo& r : kModifierRoles) {
    if (!KeySetEmpty(layout.*r.keys)) layout.*r.internal = 1;
  }
  for (int k = 0; k < layout.keyCount && k < kMaxKeys; ++k) {
    const KeyDef& key = layout.keys[k];
    for (int level = 0; level < kMaxPressLevels; ++level) {
      for (int column = 0; column < kColumns; ++column) {
        if (key.kinds[level][column] != Command) continue;
        // A command that toggles a modifier makes the layout track that modifier even when its key
        // set is empty; for example, code 0103 sets internalCtrl.
        const CommandInfo command = DescribeCommand(key.values[level][column]);
        if (command.kind == CommandKind::ToggleModifier) layout.*kModifierRoles[command.role].internal = 1;
      }
    }
  }
}

namespace {

struct BuiltInCommand {
  uint16_t code;
  CommandInfo info;
};

// role is read only for ToggleModifier and level only for ToggleAccent; every other entry fills
// them with RoleShift and 0.
constexpr BuiltInCommand kBuiltInCommands[] = {
    {0x0101, {CommandKind::ToggleModifier, RoleShift, 0}}, {0x0102, {CommandKind::ToggleModifier, RoleCapsLock, 0}},
    {0x0103, {CommandKind::ToggleModifier, RoleCtrl, 0}},  {0x0104, {CommandKind::ToggleModifier, RoleAlt, 0}},
    {0x0105, {CommandKind::ToggleModifier, RoleWin, 0}},   {0x0110, {CommandKind::AccentOff, RoleShift, 0}},
    {0x0111, {CommandKind::ToggleAccent, RoleShift, 1}},   {0x0112, {CommandKind::ToggleAccent, RoleShift, 2}},
    {0x0113, {CommandKind::ToggleAccent, RoleShift, 3}},   {0x011F, {CommandKind::CycleAccent, RoleShift, 0}},
    {0x0120, {CommandKind::NextLayout, RoleShift, 0}},     {0x0121, {CommandKind::Unload, RoleShift, 0}},
};

}  // namespace

CommandInfo DescribeCommand(uint16_t code) {
  // Exec ids (0..kMaxExecId) and the Ornitap range are checked before the table, so a table code
  // inside either range would never be found.
  if (code <= kMaxExecId) return {CommandKind::Exec, RoleShift, 0};
  if (code >= kOrnitapFirstCommand && code <= kOrnitapLastCommand) return {CommandKind::Ornitap, RoleShift, 0};
  for (const BuiltInCommand& c : kBuiltInCommands) {
    if (c.code == code) return c.info;
  }
  return {CommandKind::None, RoleShift, 0};
}
