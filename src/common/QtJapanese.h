#pragma once

class QCoreApplication;

// Qt's own texts (the OK of a message box, a text field's Undo, Cut, Copy, Paste...) in
// Japanese like the rest of the interface, whatever the locale. False, leaving them English,
// when Qt's Japanese catalogue is not installed.
bool installQtJapanese(QCoreApplication *app);
