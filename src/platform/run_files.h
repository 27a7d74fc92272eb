// The files a run of Brevant makes for its own work (an export's part file
// beside the export, a print's spooled pages and its PDF in the temporary
// folder) carry their owner in their names: the computer's host name, the
// boot it runs in and the process id, "<host>.<boot>.<pid>". A run cut off by
// a kill or a power cut leaves them; the next start removes those whose owner
// is gone, and only those.
//
// The owner is named rather than shown by a lock held on the file: the
// working folder may be a share that several tills write from their own
// computers, and a lock taken on one computer is not always seen on another
// (a share mounted without a lock service, or one whose locks stay on the
// client). Whether a process still runs, a computer knows only of its own:
// a file named for another computer is left to that computer's next start.
// The boot tells a process id of an earlier boot, whose files are all dead,
// from the same id running now. Two tills writing the same export at once
// each write a part file of their own, and each puts a whole file in place.
//
// Two tills may carry one host name (installed from one disk image, or both
// left at the installer's name): a file of this host name and another boot
// may then be the other till's, still being written. So one of another boot
// goes only when it was last written before this boot began (by more than
// the hour two computers' clocks may differ by): a run of an earlier boot
// wrote nothing after it, while a running export writes its part file as it
// goes. The times are the file system's, seen alike from every computer of
// a share. A file cut off just before a restart is left for a later start.
#pragma once

#include <QString>

namespace bv::platform {

// This process's owner name, "<host>.<boot>.<pid>".
QString runTag();

// The temporary folder's names for a print's working files, as templates
// for QTemporaryFile and QTemporaryDir: the spooled pages
// ("brevant-print-<owner>-XXXXXX.spool") and the folder the PDF for the
// spooler is made in ("brevant-print-<owner>-XXXXXX").
QString printSpoolTemplate();
QString printFolderTemplate();

// Removes what runs that are gone left: the export part files in
// `workFolder` ("<file>.<owner>.part") and this user's spooled pages and
// print folders (with the files in them) in `tempFolder`. A file named for
// a process that still runs, for another computer, for another boot and
// written since this one began, or not of these names, is never touched,
// nor is a link or anything in another folder. Returns how many files and
// folders went.
int removeGoneRunsFiles(const QString& workFolder, const QString& tempFolder);

} // namespace bv::platform
