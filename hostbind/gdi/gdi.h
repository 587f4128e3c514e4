#ifndef VORLANE_HOSTBIND_GDI_H
#define VORLANE_HOSTBIND_GDI_H
/* The Windows drawing calls that panels use, by their usual names.
 *
 * On Windows these are the system's own. Elsewhere libvorlane_gdi provides
 * them over Cairo with the pixel rules of the originals: 1-pixel pens are not
 * anti-aliased, LineTo leaves out its end point, FillRect leaves out the right
 * and bottom edges, colours are 0x00BBGGRR. Everything is clipped to the
 * surface. Device contexts come from the host (hostbind/gdi/gdi_surface.h).
 *
 * This header needs nothing beyond the C standard library, so panels compile
 * with it alone, from C or C++. Code written against it should use the casts
 * Windows needs, e.g. (HPEN)SelectObject(dc, pen), so it builds on both. */

#ifdef _WIN32
#include <windows.h>
#else

#include <stddef.h> /* NULL, as <windows.h> provides it */
#include <stdint.h>

#if defined(__GNUC__)
#define VORLANE_GDI_API __attribute__((visibility("default")))
#else
#define VORLANE_GDI_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef char CHAR;
typedef DWORD COLORREF; /* 0x00BBGGRR */

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Handles: distinct pointer types as on Windows; HGDIOBJ takes any of them. */
typedef struct HDC__* HDC;
typedef struct HPEN__* HPEN;
typedef struct HBRUSH__* HBRUSH;
typedef struct HFONT__* HFONT;
typedef void* HGDIOBJ;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    LONG lfHeight; /* < 0: character height in pixels; > 0: cell height; 0: default */
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight; /* 600 and above: bold */
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
#define CLR_INVALID 0xFFFFFFFFu
#define GDI_ERROR 0xFFFFFFFFu

/* Pen styles. Dashed styles are drawn solid. */
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

/* Background modes. */
#define TRANSPARENT 1
#define OPAQUE 2

/* Text alignment. TA_UPDATECP is accepted but the current position is not used. */
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

/* Font weights and a few LOGFONTA constants panels tend to set. */
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define FF_DONTCARE 0
#define FF_MODERN 48

/* Stock objects. Deleting one does nothing. */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

VORLANE_GDI_API HPEN CreatePen(int style, int width, COLORREF colour);
VORLANE_GDI_API HBRUSH CreateSolidBrush(COLORREF colour);
VORLANE_GDI_API HFONT CreateFontIndirectA(const LOGFONTA* font);
VORLANE_GDI_API HGDIOBJ GetStockObject(int which);
/* Returns the object of the same kind that was selected before, or NULL on a bad handle. */
VORLANE_GDI_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
/* An object still selected into a device context is freed once it is deselected. */
VORLANE_GDI_API BOOL DeleteObject(HGDIOBJ object);

VORLANE_GDI_API BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
VORLANE_GDI_API BOOL LineTo(HDC dc, int x, int y);
VORLANE_GDI_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

VORLANE_GDI_API COLORREF SetTextColor(HDC dc, COLORREF colour);
VORLANE_GDI_API COLORREF SetBkColor(HDC dc, COLORREF colour);
VORLANE_GDI_API int SetBkMode(HDC dc, int mode);
VORLANE_GDI_API UINT SetTextAlign(HDC dc, UINT align);
VORLANE_GDI_API BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);

#ifdef __cplusplus
}
#endif

#endif /* _WIN32 */
#endif /* VORLANE_HOSTBIND_GDI_H */
