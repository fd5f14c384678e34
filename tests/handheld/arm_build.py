"""Builds small ARM programs and DLLs for the handheld, as the device programs are built:
compiled by gcc-arm-none-eabi, linked with wince-arm.ld and turned into PE files by tarvin-pe."""
import os
import subprocess

GCC = "arm-none-eabi-gcc"
OBJDUMP = "arm-none-eabi-objdump"

# The device's code generation: ARM mode for ARMv4T, the handheld's types and calling convention.
FLAGS = ["-march=armv4t", "-marm", "-mthumb-interwork", "-mfloat-abi=soft", "-fshort-wchar",
         "-fno-short-enums", "-fpcc-struct-return", "-ffunction-sections", "-fdata-sections",
         "-fno-exceptions", "-fno-rtti", "-Os"]


def run(args, **kwargs):
    """Runs a command; returns (status, stdout + stderr)."""
    done = subprocess.run(args, capture_output=True, text=True, **kwargs)
    return done.returncode, done.stdout + done.stderr


def must(args):
    status, output = run(args)
    if status != 0:
        raise AssertionError("command failed: %s\n%s" % (" ".join(args), output))
    return output


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


class Builder:
    def __init__(self, tarvin_pe, linker_script, folder):
        self.tarvin_pe = tarvin_pe
        self.linker_script = linker_script
        self.folder = folder

    def path(self, name):
        return os.path.join(self.folder, name)

    def stubs(self, defs):
        """Assembles the import stubs of the .def files; returns the object's path."""
        source = self.path("imports.S")
        must([self.tarvin_pe, "stubs", "--out", source] + defs)
        obj = self.path("imports.o")
        must([GCC, "-c", source, "-o", obj])
        return obj

    def compile(self, name, source_text, extra_flags=()):
        source = write(self.folder, name, source_text)
        obj = source + ".o"
        must([GCC] + FLAGS + list(extra_flags) + ["-c", source, "-o", obj])
        return obj

    def link(self, out, objects, entry, image_base=None, keep_relocations=True, extra=()):
        args = [GCC] + FLAGS + ["-nostdlib", "-T", self.linker_script, "-Wl,--gc-sections", "-Wl,-e," + entry]
        if keep_relocations:
            args.append("-Wl,--emit-relocs")
        if image_base is not None:
            args.append("-Wl,--defsym=__tarvin_image_base=0x%x" % image_base)
        args += list(extra) + ["-o", self.path(out)] + objects + ["-lgcc"]
        must(args)
        return self.path(out)

    def convert(self, elf, out, defs=(), dll=False, exports=(), res=None):
        """Runs tarvin-pe image; returns (status, messages, path of the PE file)."""
        args = [self.tarvin_pe, "image", "--elf", elf, "--out", self.path(out)]
        if dll:
            args.append("--dll")
        for name in exports:
            args += ["--export", name]
        if res:
            args += ["--res", res]
        for d in defs:
            args += ["--def", d]
        status, output = run(args)
        return status, output, self.path(out)
