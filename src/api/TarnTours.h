#pragma once

// Tours and saved view layouts.
//
// A tour group is a name; a tour project is one layout of up to 64 windows
// with the device channel of each, a window mode and a stay time in seconds.
// A tour shows the projects of one group (or of all) in turn, in tour-index
// order, in the 64 live windows from a base window on, and starts over after
// the last. A view layout keeps what a block of live windows plays, to be
// opened again by the host.
//
// The records are stored per user (tour.db, view.db) and copied whole
// between the library and the caller. Every function runs on the caller's
// thread and returns at once; none waits for a device. They work before
// Tarn_Client_Init, except the tour start and stop.
//
// Walks: the First/Next pairs of groups, projects and layouts each share one
// cursor between every caller of that pair, so two host threads walking the
// same pair at once disturb each other. A running tour walks the projects on
// its own and does not disturb a host's walk.

#include "TarnExport.h"
#include "TarnTour.h"

// ----- Running a tour -----

// Stops a running tour, closes live video in every live window and starts a
// tour of the projects of `group` (kTarnEveryTourGroup: every project) over
// live windows baseWindow to baseWindow + 63. The first project is shown
// about a second later; each project change closes the 64 windows, sends
// (TARN_MSG_WINDOW, TARN_WINDOW_TOUR_PROJECT) with the project's window mode
// on the tour's own thread, and opens the project's valid slots (their open
// results follow as the preview's host messages). Waits for a stopped tour's
// thread to end, except inside the callback. Returns 1; -1 before
// Tarn_Client_Init.
TARN_API int Tarn_Client_StartTour(int baseWindow, int group);

// Stops the tour and closes live video in every live window. May be called
// from inside the callback, also from the tour's own message: the tour then
// opens nothing more. Returns 1; -1 before Tarn_Client_Init.
TARN_API int Tarn_Client_StopTour(void);

// 1 while a tour runs, else 0.
TARN_API int Tarn_Client_IsTouring(void);

// 1 while an alarm linkage runs on the windows; nothing starts one, so 0.
TARN_API int Tarn_Client_IsAlarmLinking(void);

// ----- Tour groups -----

// Restart the group walk and copy its first group, or copy the next one.
// Return 1; -1 for a null record; -2 when there is no (further) group.
TARN_API int Tarn_Client_GetFirstTourGroup(Tarn_TourGroupInfo* out);
TARN_API int Tarn_Client_GetNextTourGroup(Tarn_TourGroupInfo* out);

// Copies group `id` into `out`. Returns 1; 0 when there is no such group;
// -1 for a null record.
TARN_API int Tarn_Client_GetTourGroup(int id, Tarn_TourGroupInfo* out);

// Adds the group (name cut to 63 bytes); its ID is written back. Returns 1
// added, 0 not (a null record or a failed write).
TARN_API int Tarn_Client_AppendTourGroup(Tarn_TourGroupInfo* group);

// Renames group `id` from the record. Returns 1 changed, 0 not.
TARN_API int Tarn_Client_EditTourGroup(int id, Tarn_TourGroupInfo* group);

// Removes group `id` and then all its projects. Returns 1 removed, 0 not.
TARN_API int Tarn_Client_RemoveTourGroup(int id);

// The number of tour groups of the logged-in user. Returns at once.
TARN_API int Tarn_Client_GetTourGroupCount(void);

// ----- Tour projects -----

// The number of tour projects of the logged-in user, in all or of one group.
// Return at once; 0 when there is none.
TARN_API int Tarn_Client_GetTourProjectsCount(void);
TARN_API int Tarn_Client_GetTourProjectsCountByGroupID(int group);

// Restart the project walk (tour-index order) and copy its first project, or
// copy the next one. Return 1; -1 for a null record; -2 when there is no
// (further) project.
TARN_API int Tarn_Client_GetFirstTourProject(tagTarn_ProjectInfo* out);
TARN_API int Tarn_Client_GetNextTourProject(tagTarn_ProjectInfo* out);

// Copies the project of that tour index into `out`. Returns 1; 0 when there
// is none; -1 for a null record.
TARN_API int Tarn_Client_GetTourProject(int tourIndex, tagTarn_ProjectInfo* out);

// Adds the project; the store gives it the next tour index, written back
// into the record. Returns 1 added, 0 not.
TARN_API int Tarn_Client_AppendTourProject(tagTarn_ProjectInfo* project);

// Replaces the project of that tour index (the index stays). A running tour
// shows the change from the project's next turn on. Returns 1 changed, 0 not
// (no such project, a null record or a failed write).
TARN_API int Tarn_Client_EditTourProject(int tourIndex, tagTarn_ProjectInfo* project);

// Returns 1 removed, 0 not.
TARN_API int Tarn_Client_RemoveTourProject(int tourIndex);

// ----- View layouts -----

// Saves what live windows first to first + count - 1 play as a new layout
// named `name`: each window that plays (status playing) gives a valid slot
// with its device, channel and stream type; the window mode is `count`.
// Returns 1 saved (the store gives the layout the next ProjectID); 0 when
// the write failed; -1 for a null text, a negative first window or count, a
// count above 64 (a layout has 64 slots) or first + count above 499; -33
// when a layout has that name; -23 when count is 0 or no window in the
// range plays.
TARN_API int Tarn_Client_CreateViewProject(const char* name, const char* path, int firstWindow, int count);

// Restart the layout walk (id order) and copy its first layout, or copy the
// next one. Return 1; -1 for a null record; -2 when there is no (further)
// layout.
TARN_API int Tarn_Client_GetFirstViewProject(tagTarn_ViewProjectInfo* out);
TARN_API int Tarn_Client_GetNextViewProject(tagTarn_ViewProjectInfo* out);

// Copies layout `id` into `out`. Returns 1; 0 when there is none; -1 for a
// null record.
TARN_API int Tarn_Client_GetViewProject(int id, tagTarn_ViewProjectInfo* out);

// Returns 1 removed, 0 not.
TARN_API int Tarn_Client_RemoveViewProject(int id);
