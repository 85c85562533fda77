// The view types by command id: opening a view by id, and the start-up
// and shut-down passes over every type.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CAppViewFactory;

// Flags of the layout settings ("Window Layouts" in the user's product
// key), read by InitViewFactories.
extern int LoadFromWrkFiles;
extern int OnLoadCloseOld;

// Enters a view type under its command id (the track view under
// kTrackViewKey); a later entry under the same id replaces it.
void RegisterViewFactory(int id, CAppViewFactory* factory);
void UnregisterViewFactory(int id);
CAppViewFactory* FindViewFactory(int id);
// The first type in id order whose IsClassGuid takes a saved record of
// that GUID and length; null when none does.
CAppViewFactory* FindViewFactoryOfRecord(const GUID* guid, long length);
const int kTrackViewKey = 0x7FFFFFFE;

// Every view type built so far.
void RegisterViewFactories();
// The passes in ascending id order; 1 when every type succeeded.
int RegisterViewClasses();
int InitViewFactories();
int TermViewFactories();

// 1 when a type is registered under id (whether or not a window opened).
int OpenAppView(int id);
int IsAppViewOpen(int id);
// 1 when a view of the type registered under id exists.
int HasLiveView(int id);

// Start-up: the types, their window classes and their start-up work; 0
// ends the start-up. Shut-down: TermViewFactories.
int StartViewRegistry();
void TerminateViewRegistry();
