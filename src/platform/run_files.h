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
// Tills that share a working folder have host names of their own, as the
// computers of one network do.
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
// a process that still runs, for another computer, or not of these names,
// is never touched, nor is a link or anything in another folder. Returns
// how many files and folders went.
int removeGoneRunsFiles(const QString& workFolder, const QString& tempFolder);

} // namespace bv::platform
