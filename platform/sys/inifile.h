// INI files: sections of "item = value" lines, read whole, edited in memory, written whole.
//
// Names and values keep their case; section and item names are matched without regard to ASCII
// case. Values are stored as the text after '=' with surrounding blanks removed ("raw"). The
// string functions write a value in double quotes with '"' and '\' escaped by '\' and line
// breaks written as \n and \r, and read it back without them; the raw functions leave the text
// as it is. Puts refuse (INI_ERR_BAD_ARGUMENT) what could not be read back: a line break in a
// name or a raw value, ']' in a section name, '=' in an item name.
//
// Functions returning int give 0 (or 1 = found / 0 = not found for the getters) on success and a
// negative INI_ERR_* status on failure; Ini_ErrorText describes a status, Ini_LastErrorDetail
// tells what went wrong in the last read or write of an object (file name, line number).
#pragma once

#include <cstddef>

enum {
    INI_ERR_NONE = 0,
    INI_ERR_BAD_ARGUMENT = -1,     // null object, null or empty names
    INI_ERR_FILE_OPEN = -2,        // the file cannot be opened (missing, no permission)
    INI_ERR_FILE_READ = -3,
    INI_ERR_FILE_WRITE = -4,       // the file (or its temporary copy) cannot be written or renamed
    INI_ERR_BAD_LINE = -5,         // a line is neither a section, an item, a comment nor blank
    INI_ERR_DUPLICATE = -6,        // duplicate item in a section while duplicate checking is on
    INI_ERR_BUFFER_TOO_SMALL = -7, // the value was cut to fit the buffer (the cut text is stored)
    INI_ERR_NOT_A_NUMBER = -8,     // the value does not read as the number asked for
};

struct IniObject;
using IniText = IniObject *;

// A new, empty object; automaticSorting != 0 writes sections and items sorted by name.
IniText Ini_New(int automaticSorting);
void Ini_Dispose(IniText ini);
// With duplicate checking on (the default) a read fails on an item named twice in a section.
// Off, every line is kept and lookups find the first one. Puts always replace an existing item.
void Ini_SetDuplicateChecking(IniText ini, int checkForDuplicates);

// With skipping on, a line that is neither a section, an item, a comment nor blank is passed
// over and the read keeps every other line; Ini_LastErrorDetail then names the first one skipped.
// Off (the default), such a line fails the read.
void Ini_SetSkipBadLines(IniText ini, int skip);

// Replaces the object's contents with the file's. On failure the object is left unchanged. Only
// a regular file of at most a few MB is read: a FIFO, a device or a folder fails at once.
int Ini_ReadFromFile(IniText ini, const char *path);
// Writes every section into a new temporary file beside the target, then renames it over the
// target; a link at path is followed and the file it leads to is replaced. A read-only target,
// a special file or a folder where no temporary can be made fails, and the old file stays.
int Ini_WriteToFile(IniText ini, const char *path);
// Reads/writes from a string (tests, embedded defaults).
int Ini_ReadFromString(IniText ini, const char *text);
int Ini_WriteToString(IniText ini, char *buffer, std::size_t capacity);

int Ini_PutRawString(IniText ini, const char *section, const char *item, const char *value);
int Ini_PutString(IniText ini, const char *section, const char *item, const char *value);
int Ini_PutInt(IniText ini, const char *section, const char *item, int value);
int Ini_PutDouble(IniText ini, const char *section, const char *item, double value);

// 1 = found (value set), 0 = not found (value untouched), negative on error.
int Ini_GetRawStringIntoBuffer(IniText ini, const char *section, const char *item, char *buffer,
                               std::size_t capacity);
int Ini_GetStringIntoBuffer(IniText ini, const char *section, const char *item, char *buffer,
                            std::size_t capacity);
int Ini_GetInt(IniText ini, const char *section, const char *item, int *value);
int Ini_GetDouble(IniText ini, const char *section, const char *item, double *value);

int Ini_SectionExists(IniText ini, const char *section);            // 1 / 0
int Ini_ItemExists(IniText ini, const char *section, const char *item);
int Ini_RemoveItem(IniText ini, const char *section, const char *item);   // 1 removed / 0 not there
int Ini_RemoveSection(IniText ini, const char *section);
int Ini_NumberOfSections(IniText ini);
int Ini_NumberOfItems(IniText ini, const char *section);

const char *Ini_ErrorText(int status);
const char *Ini_LastErrorDetail(IniText ini);
