#pragma once

#include "efi/uefi/device_path.h"
#include "efi/uefi/memory_types.h"

constexpr uint32_t EVT_TIMER = 0x80000000;

enum EFI_TIMER_DELAY : uint32_t { TimerRelative = 2 };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { ByProtocol = 2 };

using EFI_ALLOCATE_PAGES = EFI_STATUS (*)(EFI_ALLOCATE_TYPE Type, EFI_MEMORY_TYPE MemoryType,
                                          UINTN Pages, EFI_PHYSICAL_ADDRESS* Memory);
using EFI_FREE_PAGES = EFI_STATUS (*)(EFI_PHYSICAL_ADDRESS Memory, UINTN Pages);
using EFI_GET_MEMORY_MAP = EFI_STATUS (*)(UINTN* MemoryMapSize, void* MemoryMap, UINTN* MapKey,
                                          UINTN* DescriptorSize, uint32_t* DescriptorVersion);
using EFI_ALLOCATE_POOL = EFI_STATUS (*)(EFI_MEMORY_TYPE PoolType, UINTN Size, void** Buffer);
using EFI_FREE_POOL = EFI_STATUS (*)(void* Buffer);

using EFI_CREATE_EVENT = EFI_STATUS (*)(uint32_t Type, UINTN NotifyTpl, void* NotifyFunction,
                                        void* NotifyContext, EFI_EVENT* Event);
using EFI_SET_TIMER = EFI_STATUS (*)(EFI_EVENT Event, EFI_TIMER_DELAY Type, uint64_t TriggerTime);
using EFI_WAIT_FOR_EVENT = EFI_STATUS (*)(UINTN NumberOfEvents, const EFI_EVENT* Event,
                                          UINTN* Index);
using EFI_CLOSE_EVENT = EFI_STATUS (*)(EFI_EVENT Event);

using EFI_HANDLE_PROTOCOL = EFI_STATUS (*)(EFI_HANDLE Handle, const EFI_GUID* Protocol,
                                           void** Interface);
using EFI_LOCATE_HANDLE = EFI_STATUS (*)(EFI_LOCATE_SEARCH_TYPE SearchType,
                                         const EFI_GUID* Protocol, void* SearchKey,
                                         UINTN* BufferSize, EFI_HANDLE* Buffer);
using EFI_LOCATE_DEVICE_PATH = EFI_STATUS (*)(const EFI_GUID* Protocol,
                                              const EFI_DEVICE_PATH_PROTOCOL** DevicePath,
                                              EFI_HANDLE* Device);
using EFI_INSTALL_CONFIGURATION_TABLE = EFI_STATUS (*)(const EFI_GUID* Guid, void* Table);

using EFI_EXIT_BOOT_SERVICES = EFI_STATUS (*)(EFI_HANDLE ImageHandle, UINTN MapKey);
using EFI_STALL = EFI_STATUS (*)(UINTN Microseconds);
using EFI_DISCONNECT_CONTROLLER = EFI_STATUS (*)(EFI_HANDLE ControllerHandle,
                                                 EFI_HANDLE DriverImageHandle,
                                                 EFI_HANDLE ChildHandle);
using EFI_LOCATE_PROTOCOL = EFI_STATUS (*)(const EFI_GUID* Protocol, void* Registration,
                                           void** Interface);

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;
  unused_slot RaiseTPL, RestoreTPL;

  EFI_ALLOCATE_PAGES AllocatePages;
  EFI_FREE_PAGES FreePages;
  EFI_GET_MEMORY_MAP GetMemoryMap;
  EFI_ALLOCATE_POOL AllocatePool;
  EFI_FREE_POOL FreePool;

  EFI_CREATE_EVENT CreateEvent;
  EFI_SET_TIMER SetTimer;
  EFI_WAIT_FOR_EVENT WaitForEvent;
  unused_slot SignalEvent;
  EFI_CLOSE_EVENT CloseEvent;
  unused_slot CheckEvent;

  unused_slot InstallProtocolInterface, ReinstallProtocolInterface, UninstallProtocolInterface;
  EFI_HANDLE_PROTOCOL HandleProtocol;
  unused_slot Reserved, RegisterProtocolNotify;
  EFI_LOCATE_HANDLE LocateHandle;
  EFI_LOCATE_DEVICE_PATH LocateDevicePath;
  EFI_INSTALL_CONFIGURATION_TABLE InstallConfigurationTable;

  unused_slot LoadImage, StartImage, Exit, UnloadImage;
  EFI_EXIT_BOOT_SERVICES ExitBootServices;

  unused_slot GetNextMonotonicCount;
  EFI_STALL Stall;
  unused_slot SetWatchdogTimer;

  unused_slot ConnectController;
  EFI_DISCONNECT_CONTROLLER DisconnectController;

  unused_slot OpenProtocol, CloseProtocol, OpenProtocolInformation;
  unused_slot ProtocolsPerHandle, LocateHandleBuffer;
  EFI_LOCATE_PROTOCOL LocateProtocol;
};
static_assert(offsetof(EFI_BOOT_SERVICES, AllocatePages) == 24 + 2 * SLOT);
static_assert(offsetof(EFI_BOOT_SERVICES, CreateEvent) == 24 + 7 * SLOT);
static_assert(offsetof(EFI_BOOT_SERVICES, HandleProtocol) == 24 + 16 * SLOT);
static_assert(offsetof(EFI_BOOT_SERVICES, LocateHandle) == 24 + 19 * SLOT);
static_assert(offsetof(EFI_BOOT_SERVICES, ExitBootServices) == 24 + 26 * SLOT);
static_assert(offsetof(EFI_BOOT_SERVICES, DisconnectController) == 24 + 31 * SLOT);
static_assert(offsetof(EFI_BOOT_SERVICES, LocateProtocol) == 24 + 37 * SLOT);
