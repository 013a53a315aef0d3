#pragma once

#include "efi/uefi/base.h"

constexpr uint32_t EFI_PAGE_SIZE = 0x1000;

enum EFI_ALLOCATE_TYPE : uint32_t { AllocateMaxAddress = 1, AllocateAddress = 2 };

enum EFI_MEMORY_TYPE : uint32_t {
  EfiLoaderData = 2,
  EfiConventionalMemory = 7,
  EfiACPIReclaimMemory = 9,
};

constexpr uint64_t EFI_MEMORY_XP = 0x4000;
constexpr uint64_t EFI_MEMORY_RO = 0x20000;
constexpr uint64_t EFI_MEMORY_HOT_PLUGGABLE = 0x100000;
constexpr uint64_t EFI_MEMORY_RUNTIME = 0x8000000000000000;

// In a memory map they lie the firmware's descriptor size apart, which may be more than this.
struct EFI_MEMORY_DESCRIPTOR {
  EFI_MEMORY_TYPE Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  uint64_t VirtualStart;
  uint64_t NumberOfPages;
  uint64_t Attribute;
};
static_assert(offsetof(EFI_MEMORY_DESCRIPTOR, PhysicalStart) == 8);
static_assert(offsetof(EFI_MEMORY_DESCRIPTOR, Attribute) == 32);
