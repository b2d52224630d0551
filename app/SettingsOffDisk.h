#pragma once

// Qt's file dialog remembers its last folder and its view in QtProject.conf, in the user's
// configuration folder, each time it closes; no dialog option stops it. The editor reads and writes
// nothing but the chosen save file, so every settings file of the user's scope is placed in a
// folder that can never be created. Called before any settings object exists (before the
// application object, whose platform parts may read settings), since objects made earlier keep
// their path.
void KeepSettingsOffDisk();
