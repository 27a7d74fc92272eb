// make_till FOLDER: makes a till's working folder with fresh database files.
// A folder that already holds all six files is left as it is, so the set-up
// and run scripts can call this every time; a making that was stopped is
// finished, and a folder with only some of the files is refused by name.
#include "data/fresh_folder.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_till FOLDER\n");
        return 2;
    }
    QString error;
    if (!bv::data::readyTillFolder(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "make_till: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
