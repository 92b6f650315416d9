// The SDL2 backend: screen, windows, presenting and input.
#include "sdl2/sdl2_backend.h"
#include "sdl2/x11_window_check.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace sdl2 {

Sdl2Backend::Sdl2Backend(host::DisplayProfile profile) : profile_(profile) {
    const Uint32 type = SDL_RegisterEvents(1);
    wakeEvent_ = type == static_cast<Uint32>(-1) ? 0 : type;
}

Sdl2Backend::~Sdl2Backend() {
    while (!audioStreams_.empty()) {
        AudioClose(audioStreams_.begin()->first);
    }
    for (auto& entry : windows_) {
        SDL_DestroyWindow(entry.second.window);
    }
    for (auto& entry : fonts_) {
        TTF_CloseFont(entry.second);
    }
    if (ttfReady_) {
        TTF_Quit();
    }
}

host::ScreenInfo Sdl2Backend::Screen() {
    host::ScreenInfo screen;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        screen.width = mode.w;
        screen.height = mode.h;
    }
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; displays > 1 && i < displays; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.x < 0 || bounds.y < 0) {
            continue;  // X11 places every monitor at or right of and below (0, 0)
        }
        screen.monitors.push_back(host::MonitorRect{bounds.x, bounds.y, bounds.w, bounds.h});
        screen.width = std::max(screen.width, bounds.x + bounds.w);
        screen.height = std::max(screen.height, bounds.y + bounds.h);
    }
    screen.profile = profile_;
    return screen;
}

namespace {

// True when the rectangle is larger than the monitor holding its top-left corner: SDL's
// full-screen mode would cover that monitor only.
bool SpansMonitors(const host::WindowDesc& desc) {
    SDL_Point corner{desc.x, desc.y};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
            return desc.width > bounds.w || desc.height > bounds.h;
        }
    }
    return false;
}

}  // namespace

SDL_Window* Sdl2Backend::Find(host::NativeId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.window;
}

host::NativeId Sdl2Backend::IdOf(uint32_t sdlWindowId) const {
    SDL_Window* window = SDL_GetWindowFromID(sdlWindowId);
    for (const auto& entry : windows_) {
        if (entry.second.window == window) {
            return entry.first;
        }
    }
    return 0;
}

host::NativeId Sdl2Backend::CreateNativeWindow(const host::WindowDesc& desc) {
    Window made;
    if (desc.flags & host::kWindowForeign) {
        // On X11 the native handle is the X window id. A dead id would end the process inside
        // Xlib, so it is checked first and refused like any window that cannot be made.
        // Handle 0 stands for the root window of the display.
        made.foreignHandle = desc.foreignHandle != 0 ? desc.foreignHandle : X11RootWindow();
        if (!X11WindowExists(made.foreignHandle)) {
            return 0;
        }
        made.window = SDL_CreateWindowFrom(
            reinterpret_cast<void*>(static_cast<uintptr_t>(made.foreignHandle)));
        made.foreign = true;
        WatchForeignX11Window(made.window);
    } else {
        Uint32 flags = (desc.flags & host::kWindowHidden) ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (desc.flags & host::kWindowBorderless) {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        if ((desc.flags & host::kWindowFullscreen) && !SpansMonitors(desc)) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        if (desc.flags & host::kWindowTopmost) {
            flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        }
        if (desc.flags & host::kWindowResizable) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        made.window = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, std::max(desc.width, 1),
                                       std::max(desc.height, 1), flags);
        if (!made.window && (flags & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
            // Some bare X servers refuse full-screen-desktop mode; a borderless window the size
            // of the display covers the screen all the same.
            flags &= ~SDL_WINDOW_FULLSCREEN_DESKTOP;
            flags |= SDL_WINDOW_BORDERLESS;
            made.window =
                SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, std::max(desc.width, 1),
                                 std::max(desc.height, 1), flags);
        }
        if (made.window && (desc.flags & host::kWindowFullscreen)) {
            // A window that covers the screen hides the pointer while it exists.
            made.hidesCursor = true;
            SDL_ShowCursor(SDL_DISABLE);
        }
    }
    if (!made.window) {
        SDL_Log("cannot create a window: %s", SDL_GetError());
        return 0;
    }
    if (desc.iconPixels && desc.iconSize > 0 && !made.foreign) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(desc.iconPixels), desc.iconSize, desc.iconSize, 32,
            desc.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            SDL_SetWindowIcon(made.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    host::NativeId id = nextId_++;
    windows_[id] = made;
    return id;
}

void Sdl2Backend::DestroyNativeWindow(host::NativeId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) {
        return;
    }
    if (it->second.hidesCursor) {
        SDL_ShowCursor(SDL_ENABLE);
    }
    // A foreign window stays; SDL only lets go of it.
    SDL_DestroyWindow(it->second.window);
    windows_.erase(it);
}

void Sdl2Backend::SetNativeWindowGeometry(host::NativeId id, int x, int y, int width, int height) {
    auto it = windows_.find(id);
    if (it == windows_.end() || it->second.foreign) {
        return;
    }
    SDL_Window* window = it->second.window;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        return;
    }
    SDL_SetWindowPosition(window, x, y);
    SDL_SetWindowSize(window, std::max(width, 1), std::max(height, 1));
}

bool Sdl2Backend::NativeWindowSize(host::NativeId id, int* width, int* height) {
    SDL_Window* window = Find(id);
    if (!window) {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
    return true;
}

uint32_t* Sdl2Backend::WindowPixels(host::NativeId id, int width, int height) {
    auto it = windows_.find(id);
    if (it == windows_.end()) {
        return nullptr;
    }
    Window& made = it->second;
    // The caller has taken its pixels back: the old surface may go now.
    made.lent = nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(made.window);
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
        surface->w != width || surface->h != height ||
        surface->pitch != static_cast<int>(width * sizeof(uint32_t))) {
        return nullptr;
    }
    made.lent = static_cast<uint32_t*>(surface->pixels);
    made.lentWidth = width;
    made.lentHeight = height;
    return made.lent;
}

void Sdl2Backend::QueueUpdate(Window* made, int left, int top, int right, int bottom) {
    // The update is shown when the program next looks for input, so a frame's rectangles
    // reach the screen together.
    constexpr size_t kMaxPending = 256;
    if (made->pending.size() >= kMaxPending) {
        FlushPresents();
    }
    made->pending.push_back(SDL_Rect{left, top, right - left, bottom - top});
}

void Sdl2Backend::Present(host::NativeId id, const uint32_t* pixels, int pitch, int x, int y, int w,
                          int h) {
    auto it = windows_.find(id);
    if (it == windows_.end() || !pixels) {
        return;
    }
    Window& made = it->second;
    if (made.lent != nullptr && pixels == made.lent) {
        // The pixels are in the window surface already: only the update remains.
        const int left = std::max(x, 0);
        const int top = std::max(y, 0);
        const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + w, made.lentWidth));
        const int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + h, made.lentHeight));
        if (right > left && bottom > top && pitch == made.lentWidth) {
            QueueUpdate(&made, left, top, right, bottom);
        }
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(made.window);
    if (!surface) {
        return;
    }
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    int right = static_cast<int>(std::min<int64_t>({int64_t{x} + w, surface->w, pitch}));
    int bottom = static_cast<int>(std::min<int64_t>(int64_t{y} + h, surface->h));
    if (right <= left || bottom <= top) {
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return;
    }
    const uint32_t* src = pixels + static_cast<ptrdiff_t>(top) * pitch + left;
    auto* dst = static_cast<uint8_t*>(surface->pixels) +
                static_cast<ptrdiff_t>(top) * surface->pitch +
                left * surface->format->BytesPerPixel;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        // The window stores 0x00RRGGBB like we do: plain row copies.
        for (int row = top; row < bottom; ++row) {
            std::memcpy(dst, src, static_cast<size_t>(right - left) * 4);
            src += pitch;
            dst += surface->pitch;
        }
    } else {
        SDL_ConvertPixels(right - left, bottom - top, SDL_PIXELFORMAT_RGB888, src, pitch * 4,
                          surface->format->format, dst, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    QueueUpdate(&made, left, top, right, bottom);
}

void Sdl2Backend::FlushPresents() {
    for (auto& entry : windows_) {
        std::vector<SDL_Rect>& pending = entry.second.pending;
        if (!pending.empty()) {
            SDL_UpdateWindowSurfaceRects(entry.second.window, pending.data(),
                                         static_cast<int>(pending.size()));
            pending.clear();
        }
    }
}

bool Sdl2Backend::ReadWindow(host::NativeId id, std::vector<uint32_t>* pixels, int* width,
                             int* height) {
    auto it = windows_.find(id);
    if (it != windows_.end() && it->second.lent != nullptr) {
        // Asking for the surface could replace it under the pixel store that draws into it.
        const Window& made = it->second;
        pixels->assign(made.lent,
                       made.lent + static_cast<size_t>(made.lentWidth) * made.lentHeight);
        *width = made.lentWidth;
        *height = made.lentHeight;
        return true;
    }
    SDL_Window* window = Find(id);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        return false;
    }
    pixels->assign(static_cast<size_t>(surface->w) * surface->h, 0);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_RGB888, pixels->data(), surface->w * 4);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    *width = surface->w;
    *height = surface->h;
    return true;
}

bool Sdl2Backend::Translate(const SDL_Event& in, host::Event* out) {
    *out = host::Event();
    switch (in.type) {
        case SDL_QUIT:
            out->type = host::EventType::Quit;
            return true;
        case SDL_WINDOWEVENT:
            out->window = IdOf(in.window.windowID);
            switch (in.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out->type = host::EventType::Close;
                    return out->window != 0;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out->type = host::EventType::Resized;
                    out->x = in.window.data1;
                    out->y = in.window.data2;
                    return out->window != 0;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The window surface still holds the picture: show it again at once.
                    if (SDL_Window* window = Find(out->window)) {
                        SDL_UpdateWindowSurface(window);
                    }
                    out->type = host::EventType::Exposed;
                    return out->window != 0;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out->type = host::EventType::FocusGained;
                    return out->window != 0;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out->type = host::EventType::FocusLost;
                    return out->window != 0;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out->type = in.type == SDL_KEYDOWN ? host::EventType::KeyDown : host::EventType::KeyUp;
            out->window = IdOf(in.key.windowID);
            out->key = VirtualKey(in.key.keysym.sym);
            out->repeat = in.key.repeat != 0;
            return true;
        case SDL_TEXTINPUT:
            out->type = host::EventType::Text;
            out->window = IdOf(in.text.windowID);
            std::memcpy(out->text, in.text.text, strnlen(in.text.text, sizeof out->text - 1));
            return true;
        case SDL_MOUSEMOTION:
            out->type = host::EventType::MouseMove;
            out->window = IdOf(in.motion.windowID);
            out->x = in.motion.x;
            out->y = in.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out->type = in.type == SDL_MOUSEBUTTONDOWN ? host::EventType::MouseDown
                                                       : host::EventType::MouseUp;
            out->window = IdOf(in.button.windowID);
            out->x = in.button.x;
            out->y = in.button.y;
            // SDL numbers the buttons as we do: 1 left, 2 middle, 3 right.
            out->button = in.button.button;
            return in.button.button >= 1 && in.button.button <= 3;
        default:
            return false;
    }
}

bool Sdl2Backend::PollEvent(host::Event* event) {
    FlushPresents();
    if (TakeQuitSignal()) {
        if (event) {
            *event = host::Event();
            event->type = host::EventType::Quit;
        }
        return true;
    }
    // A foreign window that has gone (its program closed it) asks to be closed, like a window
    // the window manager closes.
    for (const auto& entry : windows_) {
        if (entry.second.foreign && TakeX11WindowGone(entry.second.foreignHandle)) {
            if (event) {
                *event = host::Event();
                event->type = host::EventType::Close;
                event->window = entry.first;
            }
            return true;
        }
    }
    SDL_Event in;
    while (SDL_PollEvent(&in)) {
        host::Event out;
        if (!Translate(in, &out)) {
            continue;
        }
        // Foreign windows belong to another program: their input is not ours.
        auto it = windows_.find(out.window);
        if (it != windows_.end() && it->second.foreign && out.type != host::EventType::Resized &&
            out.type != host::EventType::Exposed) {
            continue;
        }
        if (event) {
            *event = out;
        }
        return true;
    }
    return false;
}

void Sdl2Backend::WaitEvent(uint32_t ms) {
    // The wait ends where the millisecond `ms` on from now begins, not `ms` after the call:
    // the tick count the caller counted in moves at those boundaries. The time the X server
    // takes to accept the updates comes off the wait.
    const auto end = origin_ + std::chrono::milliseconds(MonotonicMs() + ms);
    FlushPresents();
    if (ms == 0) {
        return;
    }
    // On X11 one sleep on the connection itself ends on input, a wake or the time.
    if (!windows_.empty() && x11Wait_.Until(windows_.begin()->second.window, end)) {
        return;
    }
    // Elsewhere SDL's event wait (input, or the wake event another thread pushes) for all but
    // the last millisecond, as SDL counts whole milliseconds and may overshoot one; SDL queues
    // what arrived and the next PollEvent takes it. The rest is a plain sleep.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() >= 2 &&
        SDL_WaitEventTimeout(
            nullptr, static_cast<int>(std::min<int64_t>(left.count() - 1, INT32_MAX))) != 0) {
        return;
    }
    std::this_thread::sleep_until(end);
}

void Sdl2Backend::WakeWait() {
    if (wakeEvent_ == 0 || std::this_thread::get_id() == waitingThread_) {
        return;
    }
    x11Wait_.Wake();
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
}

uint64_t Sdl2Backend::MonotonicMs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin_).count());
}

void Sdl2Backend::ShowMessageBox(host::NativeId owner, const std::string& title,
                                 const std::string& text, host::MessageIcon icon) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == host::MessageIcon::Stop) {
        flags = SDL_MESSAGEBOX_ERROR;
    } else if (icon == host::MessageIcon::Exclamation) {
        flags = SDL_MESSAGEBOX_WARNING;
    }
    SDL_Window* parent = Find(owner);
    if (parent && (SDL_GetWindowFlags(parent) & SDL_WINDOW_FOREIGN)) {
        parent = nullptr;
    }
    if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), parent) != 0) {
        // No way to show it: the text still reaches the user.
        SDL_Log("%s: %s", title.c_str(), text.c_str());
    }
}

}  // namespace sdl2
