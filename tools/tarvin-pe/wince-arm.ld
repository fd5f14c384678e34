/* Lays out an ARM program or DLL for the handheld so that tarvin-pe can turn it into a PE file:
   each output section starts on a page of its own at the PE's virtual address, the first one
   after the page of the PE headers. Link with -Wl,--emit-relocs so that every absolute address
   keeps its relocation and can become a base relocation. DLLs pass
   -Wl,--defsym=__tarvin_image_base=0x10000000; programs keep 0x00010000. */
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)

__tarvin_image_base = DEFINED(__tarvin_image_base) ? __tarvin_image_base : 0x00010000;

SECTIONS
{
  . = __tarvin_image_base + 0x1000;

  /* The linker's own interworking glue and veneers land here too; tarvin-pe refuses them by their
     symbols, since their absolute words carry no relocation. */
  .text : {
    *(.text .text.* .gnu.linkonce.t.*)
    *(.glue_7t) *(.glue_7) *(.vfp11_veneer) *(.v4_bx)
  }

  . = ALIGN(0x1000);
  .rdata : { *(.rodata .rodata.* .gnu.linkonce.r.*) }

  . = ALIGN(0x1000);
  .data : {
    *(.data .data.* .gnu.linkonce.d.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
    /* Import slots by library, each library's run ended by its zero word. */
    . = ALIGN(4);
    __tarvin_iat_start = .;
    *(SORT_BY_NAME(.tarvin_iat.*))
    __tarvin_iat_end = .;
  }

  . = ALIGN(0x1000);
  .bss (NOLOAD) : {
    *(.bss .bss.* .gnu.linkonce.b.* COMMON)
    . = ALIGN(4);
  }

  /* Nothing on the device runs destructor tables. Kept (--gc-sections would drop them unseen) in a
     section of their own, they make tarvin-pe refuse the image rather than leave them unrun. */
  .fini_array : { KEEP(*(SORT_BY_INIT_PRIORITY(.fini_array.*))) KEEP(*(.fini_array .dtors .dtors.*)) }

  /* A PE file has no use for unwind tables (no exceptions on the device), notes, comments or
     build attributes. */
  /DISCARD/ : {
    *(.ARM.exidx*) *(.ARM.extab*) *(.gnu.linkonce.armexidx.*) *(.gnu.linkonce.armextab.*)
    *(.comment) *(.note*) *(.ARM.attributes) *(.eh_frame*)
    *(.interp) *(.dynamic) *(.dynsym) *(.dynstr) *(.hash) *(.gnu.hash)
  }
}
