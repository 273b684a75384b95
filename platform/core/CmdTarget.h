// Command routing: CCmdTarget, an object that answers commands through its
// message map, and CCmdUI, the request to bring the state of one command's
// user-interface item (menu item, toolbar button, status pane) up to date.
//
// A class builds its part of the message map in its constructor, with the
// Map... calls naming its handlers; entries of a derived class win over those
// of its base because they are searched newest first. Commands travel through
// OnCmdMsg: an object that does not handle one may hand it on (a frame asks
// its view, the view its document, then the frame itself and the
// application). The same route answers update requests (CN_UPDATE_COMMAND_UI)
// and, asked with a handler-info record, whether a handler exists at all, so
// that an item whose command has no handler can be disabled.
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <vector>

class CCmdTarget;
class CCmdUI;
struct NMHDR;

// Codes of OnCmdMsg besides the control notification codes (BN_CLICKED,
// EN_CHANGE, ...) that commands from controls carry.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
// A WM_NOTIFY notification: nCode is MAKE_NOTIFY_CODE(code) and pExtra the
// record of a CNotifyArgs.
constexpr int CN_NOTIFY_BASE = 0x10000;

// Given to OnCmdMsg: only says which object would handle the command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// What a WM_NOTIFY handler gets.
struct CNotifyArgs {
    NMHDR* pHeader = nullptr;
    LRESULT* pResult = nullptr;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Handles the command nID with code nCode (CN_COMMAND, CN_UPDATE_COMMAND_UI
    // with the CCmdUI in pExtra, a control notification, or a WM_NOTIFY code);
    // with pHandlerInfo only reports whether (and where) a handler exists.
    // TRUE when handled. By default this object's message map.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The OnCmdMsg code of a WM_NOTIFY notification code.
    static int NotifyCode(UINT code) { return CN_NOTIFY_BASE + static_cast<int>(code & 0xFFFF); }

protected:
    // Message-map entries; the handler is a member of T (this object's class).
    template <class T> void MapCommand(UINT nID, void (T::*handler)()) {
        T* self = static_cast<T*>(this);
        AddEntry(CN_COMMAND, nID, nID, [self, handler](UINT, void*) { (self->*handler)(); });
    }
    template <class T> void MapCommandRange(UINT first, UINT last, void (T::*handler)(UINT)) {
        T* self = static_cast<T*>(this);
        AddEntry(CN_COMMAND, first, last,
                 [self, handler](UINT id, void*) { (self->*handler)(id); });
    }
    template <class T> void MapUpdateCommandUI(UINT nID, void (T::*handler)(CCmdUI*)) {
        MapUpdateCommandUIRange(nID, nID, handler);
    }
    template <class T>
    void MapUpdateCommandUIRange(UINT first, UINT last, void (T::*handler)(CCmdUI*)) {
        T* self = static_cast<T*>(this);
        AddEntry(CN_UPDATE_COMMAND_UI, first, last, [self, handler](UINT, void* extra) {
            (self->*handler)(static_cast<CCmdUI*>(extra));
        });
    }
    // A notification (BN_CLICKED, EN_CHANGE, ...) of the child control nID.
    template <class T> void MapControl(UINT code, UINT nID, void (T::*handler)()) {
        T* self = static_cast<T*>(this);
        AddEntry(static_cast<int>(code), nID, nID,
                 [self, handler](UINT, void*) { (self->*handler)(); });
    }
    // A WM_NOTIFY notification of the child control nID.
    template <class T> void MapNotify(UINT code, UINT nID, void (T::*handler)(NMHDR*, LRESULT*)) {
        T* self = static_cast<T*>(this);
        AddEntry(NotifyCode(code), nID, nID, [self, handler](UINT, void* extra) {
            auto* args = static_cast<CNotifyArgs*>(extra);
            (self->*handler)(args->pHeader, args->pResult);
        });
    }

    // Calls the newest entry of the map for (nCode, nID); TRUE when there was one.
    BOOL DispatchMapEntry(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    // An entry for the codes of one kind (subclasses add kinds of their own).
    void AddEntry(int code, UINT first, UINT last, std::function<void(UINT id, void* extra)> call);

private:
    struct Entry {
        int code;
        UINT first;
        UINT last;
        std::function<void(UINT id, void* extra)> call;
    };

    std::vector<Entry> m_messageMap;
};

// The state of one command's item, updated through the command route.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0; // position of the item in its menu or bar
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    // Set by a handler that wants the request to travel on.
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks target for the state; with bDisableIfNoHandler an item that no
    // update handler enabled or disabled is disabled when no object on the
    // route handles its command. TRUE when an update handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler);

protected:
    // What the item shows; the kinds of item override what they show.
    virtual void ApplyEnable(BOOL) {}
    virtual void ApplyCheck(int) {}
    virtual void ApplyRadio(BOOL bOn) { ApplyCheck(bOn ? 1 : 0); }
    virtual void ApplyText(LPCTSTR) {}
};
