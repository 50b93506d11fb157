#pragma once

class ScriptDriver;

/// Adds the sound commands to a script driver:
///   {"cmd":"mixer","mixer":"Mixers/Effects","param":P,"db":D}  sets an exposed mixer parameter
///   {"cmd":"distance","path":"Scene:Object"}                    metres from the listening ear
/// Loudness runs use them to solo one part of the mix and to know how near a sound was.
void InstallAudioCommands(ScriptDriver& driver);
