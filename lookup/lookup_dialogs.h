#pragma once
// The module-wide lookup dialogs: F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5 and
// F_PesquisaGlobal5Report. The start-up block creates them once and the release destroys them;
// callers only use them. Main (UI) thread only.
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"

class QObject;

namespace lookup {

// Creates the four dialogs hidden, in the order F_PesquisaGlobal, F_PesquisaGlobal2,
// F_PesquisaGlobal5, F_PesquisaGlobal5Report, each owned by `owner`: a widget owner is their
// parent; any other owner destroys them when it is destroyed; without one only
// DestroyLookupDialogs does. A variable that already holds a dialog keeps it.
void CreateLookupDialogs(QObject *owner = nullptr);

// Releases them in the same order: each variable is copied and set to null before its dialog is
// destroyed; a null variable is skipped. Safe to call again.
void DestroyLookupDialogs();

} // namespace lookup
