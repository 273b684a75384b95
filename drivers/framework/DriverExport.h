// How a driver library's exports call its one driver object: C linkage,
// visible, and nothing thrown inside leaves the library (a failure is 0).
// The exports every library shares are written once
// (drivers/framework/exports); each library adds its family's own.
#pragma once

#include "drivers/framework/IOPortException.h"
#include "platform/core/Exceptions.h"

#define SKAVO_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

class CSkavoBaseDrv;

// The library's one driver object, which the shared exports forward to.
// Each driver library defines it beside its family's own exports.
CSkavoBaseDrv& LibraryDriver();

// Runs body(driver) and returns its result as an int; 0 when it throws.
template <typename Driver, typename Body>
int ForwardToDriver(Driver& driver, Body&& body) noexcept {
    try {
        return static_cast<int>(body(driver));
    } catch (IIOPortException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    return 0;
}
