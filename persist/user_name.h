// The online user name, remembered across runs in a small file of its own beside the score
// tables ("data\Scores\User.dat": the name on one line). The options file keeps its format.
#pragma once

// Reads the remembered name into the menu's user name field; a missing or unusable file leaves
// the field empty. Only letters and digits, at most 20, are taken.
void LoadUserName();
// Writes the menu's user name field; false when the file cannot be written.
bool SaveUserName();
