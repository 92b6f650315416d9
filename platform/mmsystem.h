// The subset of the Windows multimedia API the engine calls: buffered file input (mmio),
// the millisecond clock and waveform output. Implemented by platform/hosted/winmm/.
#pragma once

#include "windows.h"

// Zero is success and any other value an error. The code ranges below do not overlap: MMSYSERR_
// runs from 0 to 11, WAVERR_ starts at 32 and MMIOERR_ at 257, so one type can carry any of them.
typedef UINT MMRESULT;
typedef DWORD FOURCC;
typedef char* HPSTR;
DECLARE_HANDLE(HMMIO);
DECLARE_HANDLE(HWAVEOUT);
typedef HWAVEOUT* LPHWAVEOUT;

// The first character lands in the lowest byte, so on a little-endian machine the result equals
// four tag bytes loaded from a file as one DWORD: 'R','I','F','F' gives 0x46464952. The BYTE casts
// stop a character above 0x7F from sign-extending over the others.
#define mmioFOURCC(c0, c1, c2, c3) \
    ((DWORD)(BYTE)(c0) | ((DWORD)(BYTE)(c1) << 8) | ((DWORD)(BYTE)(c2) << 16) | ((DWORD)(BYTE)(c3) << 24))
#define MAKEFOURCC mmioFOURCC

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11

// ---- Clock ---------------------------------------------------------------------------------

DWORD WINAPI timeGetTime();
// Each call must be matched by a timeEndPeriod with the same period.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);

// ---- Buffered file input -------------------------------------------------------------------

typedef LRESULT(CALLBACK* LPMMIOPROC)(LPSTR info, UINT msg, LPARAM p1, LPARAM p2);

// A snapshot of the file's buffer state, used to read the buffer directly. The file position of
// pchNext is lBufOffset + (pchNext - pchBuffer): with lBufOffset 8192 and pchNext 100 bytes in,
// that is 8292. When reading, pchNext must not pass pchEndRead.
struct MMIOINFO {
    DWORD dwFlags;
    FOURCC fccIOProc;
    LPMMIOPROC pIOProc;
    UINT wErrorRet;
    HANDLE htask;
    LONG cchBuffer;
    HPSTR pchBuffer;
    HPSTR pchNext;      // next byte to read or write
    HPSTR pchEndRead;   // one past the last valid byte read into the buffer
    HPSTR pchEndWrite;  // one past the last byte that may be written
    LONG lBufOffset;    // file offset of the buffer's first byte
    LONG lDiskOffset;   // file offset of the platform's next read or write
    DWORD adwInfo[3];
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;

// Zero, so it cannot be tested with &; reading is what remains when neither MMIO_WRITE nor
// MMIO_READWRITE is set.
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_CREATE 0x00001000
#define MMIO_ALLOCBUF 0x00010000
// Set in MMIOINFO::dwFlags by a caller that wrote into the buffer itself; without it mmioAdvance
// and mmioSetInfo do not know that the contents must reach the disk.
#define MMIO_DIRTY 0x10000000

#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// Failure is a null handle, not an MMRESULT; the reason is left in info->wErrorRet when `info` is
// given.
HMMIO WINAPI mmioOpenA(LPSTR name, LPMMIOINFO info, DWORD flags);
MMRESULT WINAPI mmioClose(HMMIO mmio, UINT flags);
// Returns the bytes read, 0 at the end of the file and -1 on error, so a short count near the end
// is not a failure.
LONG WINAPI mmioRead(HMMIO mmio, HPSTR buffer, LONG count);
LONG WINAPI mmioWrite(HMMIO mmio, const char* buffer, LONG count);
LONG WINAPI mmioSeek(HMMIO mmio, LONG offset, int origin);
MMRESULT WINAPI mmioSetBuffer(HMMIO mmio, LPSTR buffer, LONG size, UINT flags);
// Starts direct buffer access: the caller moves pchNext in its copy, calls mmioAdvance when the
// buffer is used up, and hands the copy back through mmioSetInfo before using mmioRead or mmioSeek
// again.
MMRESULT WINAPI mmioGetInfo(HMMIO mmio, LPMMIOINFO info, UINT flags);
MMRESULT WINAPI mmioSetInfo(HMMIO mmio, const MMIOINFO* info, UINT flags);
// At the end of the file the call can succeed without supplying more data, so a reader must
// compare pchNext with pchEndRead afterwards or it would loop on an empty buffer.
MMRESULT WINAPI mmioAdvance(HMMIO mmio, LPMMIOINFO info, UINT flags);

// ---- Waveform output -----------------------------------------------------------------------

#define WAVE_MAPPER ((UINT)-1)
#define WAVE_FORMAT_PCM 1
// With this flag waveOutOpen just tests whether the device accepts the format; no device is opened
// and no handle results.
#define WAVE_FORMAT_QUERY 0x0001
#define CALLBACK_NULL 0x00000000L
#define CALLBACK_WINDOW 0x00010000L
#define MM_WOM_OPEN 0x3BB
#define MM_WOM_CLOSE 0x3BC
#define MM_WOM_DONE 0x3BD
#define WAVERR_BASE 32
#define WAVERR_BADFORMAT (WAVERR_BASE + 0)
#define WAVERR_STILLPLAYING (WAVERR_BASE + 1)
#define WAVERR_UNPREPARED (WAVERR_BASE + 2)

// Standard formats reported in WAVEOUTCAPSA::dwFormats.
#define WAVE_FORMAT_1M08 0x00000001
#define WAVE_FORMAT_1S08 0x00000002
#define WAVE_FORMAT_1M16 0x00000004
#define WAVE_FORMAT_1S16 0x00000008
#define WAVE_FORMAT_2M08 0x00000010
#define WAVE_FORMAT_2S08 0x00000020
#define WAVE_FORMAT_2M16 0x00000040
#define WAVE_FORMAT_2S16 0x00000080
#define WAVE_FORMAT_4M08 0x00000100
#define WAVE_FORMAT_4S08 0x00000200
#define WAVE_FORMAT_4M16 0x00000400
#define WAVE_FORMAT_4S16 0x00000800

#define WAVECAPS_PITCH 0x0001
#define WAVECAPS_PLAYBACKRATE 0x0002
#define WAVECAPS_VOLUME 0x0004
#define WAVECAPS_LRVOLUME 0x0008

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_BEGINLOOP 0x00000004
#define WHDR_ENDLOOP 0x00000008
#define WHDR_INQUEUE 0x00000010

// For PCM the derived fields must agree: nBlockAlign = nChannels * wBitsPerSample / 8 and
// nAvgBytesPerSec = nSamplesPerSec * nBlockAlign. 22050 Hz, stereo, 16 bits gives 4 and 88200.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
typedef WAVEFORMATEX* LPWAVEFORMATEX;

// Goes through prepare, write, wait for WHDR_DONE, unprepare. Header and sample memory must both
// stay in place while the block is queued, because the device works on them after waveOutWrite has
// returned.
struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
typedef WAVEHDR* LPWAVEHDR;

#define MAXPNAMELEN 32
struct WAVEOUTCAPSA {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
    DWORD dwSupport;
};

UINT WINAPI waveOutGetNumDevs();
MMRESULT WINAPI waveOutGetDevCapsA(UINT_PTR device, WAVEOUTCAPSA* caps, UINT size);
MMRESULT WINAPI waveOutGetVolume(HWAVEOUT wave, LPDWORD volume);
// The low word is the left channel and the high word the right, 0xFFFF being full volume:
// 0x8000FFFF plays left at full and right at about half.
MMRESULT WINAPI waveOutSetVolume(HWAVEOUT wave, DWORD volume);
MMRESULT WINAPI waveOutOpen(LPHWAVEOUT wave, UINT device, const WAVEFORMATEX* format,
                            DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT WINAPI waveOutClose(HWAVEOUT wave);
MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT wave, LPWAVEHDR header, UINT size);
MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT wave, LPWAVEHDR header, UINT size);
MMRESULT WINAPI waveOutWrite(HWAVEOUT wave, LPWAVEHDR header, UINT size);
MMRESULT WINAPI waveOutPause(HWAVEOUT wave);
MMRESULT WINAPI waveOutRestart(HWAVEOUT wave);
// Stops playback and returns the queued blocks as done. It comes before unpreparing and
// waveOutClose, which otherwise fail with WAVERR_STILLPLAYING while blocks are queued.
MMRESULT WINAPI waveOutReset(HWAVEOUT wave);
