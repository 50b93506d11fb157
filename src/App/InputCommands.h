#pragma once

class ScriptDriver;

/// Adds the input commands to a script driver:
///   {"cmd":"axis","name":A,"value":V}            holds an axis until changed (0 releases it)
///   {"cmd":"touch","x":X,"y":Y}                   a tap at a screen point, one frame long
///   {"cmd":"drag","dx":DX,"dy":DY,"frames":N}     a finger drawn across the look area over N frames
/// Screen pixels, origin bottom-left. Touches go through the input system, so widgets and the
/// world see them as they would see a finger.
void InstallInputCommands(ScriptDriver& driver);
