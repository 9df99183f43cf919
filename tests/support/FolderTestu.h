#pragma once
// Every test program runs with a folder of its own, made when it starts and removed when it
// ends: the program folder (BRYM_HOME, where windows keep their layout and the settings lie)
// and the home folder (HOME and the XDG folders, where the fallback folders of documents
// are). So no test writes beside the test programs or into the real home, and test programs
// running side by side never share a file there.

#include <QByteArray>

namespace brym::test {

// The program folder this test program started with (its own, unless the caller of the
// tests named one in BRYM_HOME).
QByteArray folderProgramuTestu();
// Sets BRYM_HOME back to it, after a test that pointed it elsewhere.
void przywrocFolderProgramu();

} // namespace brym::test
