// Opening the files the game reads itself (profiles, the save table, the
// title file) so that only regular files are read.
#pragma once

// Opens an existing file for reading when it is a regular file. The open
// itself never blocks: a FIFO or a device in the file's place is refused
// (-1, errno EINVAL), as is a missing or unreadable one (-1, errno from open).
int OpenRegularFile(const char* path);
