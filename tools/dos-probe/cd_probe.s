# What a DOS program meets on a CD-ROM drive D:, for tools/cd-image-in-emulator.sh: lists
# D:\*.* with every attribute (attribute byte in hex, then the name), then opens
# D:\README.TXT for reading and writing (O), writes a byte (W), sets its date and time (T),
# closes it (C), opens D:\README.TXT;1 (V) and creates D:\NEW.TXT (N): "+" and AX when the call
# succeeded, "-" and the error code when it failed. Assembled by GNU as as a .COM program.
.code16
.intel_syntax noprefix
.org 0
start:
  # set DTA to dta
  mov ah, 0x1a
  mov dx, offset dta + 0x100
  int 0x21
  # find first D:\*.* with all attributes
  mov ah, 0x4e
  mov cx, 0x37
  mov dx, offset pattern + 0x100
  int 0x21
  jc nomore
list:
  mov al, [dta + 0x100 + 21]
  call hexbyte
  mov dl, ' '
  call putc
  mov si, offset dta + 0x100 + 30
name:
  lodsb
  or al, al
  jz namedone
  mov dl, al
  call putc
  jmp name
namedone:
  call crlf
  mov ah, 0x4f
  int 0x21
  jnc list
nomore:
  # open D:\README.TXT for reading and writing
  mov dl, 'O'
  call putc
  mov ax, 0x3d02
  mov dx, offset target + 0x100
  int 0x21
  call result
  jc openfail
  mov bx, ax
  # write one byte
  mov dl, 'W'
  call putc
  mov ah, 0x40
  mov cx, 1
  mov dx, offset target + 0x100
  int 0x21
  call result
  # set date and time
  mov dl, 'T'
  call putc
  mov ax, 0x5701
  mov cx, 0
  mov dx, 0x21
  int 0x21
  call result
  mov dl, 'C'
  call putc
  mov ah, 0x3e
  int 0x21
  call result
openfail:
  # open README.TXT;1 for reading
  mov dl, 'V'
  call putc
  mov ax, 0x3d00
  mov dx, offset versioned + 0x100
  int 0x21
  call result
  # create D:\NEW.TXT
  mov dl, 'N'
  call putc
  mov ah, 0x3c
  mov cx, 0
  mov dx, offset newfile + 0x100
  int 0x21
  call result
  mov ax, 0x4c00
  int 0x21

# prints "+" and AX on carry clear, "-" and AX on carry set; keeps flags and AX
result:
  pushf
  push ax
  mov dl, '+'
  jnc 1f
  mov dl, '-'
1:
  call putc
  pop ax
  push ax
  xchg al, ah
  call hexbyte
  pop ax
  push ax
  call hexbyte
  call crlf
  pop ax
  popf
  ret

hexbyte:
  push ax
  shr al, 4
  call hexdigit
  pop ax
  and al, 0x0f
  call hexdigit
  ret
hexdigit:
  push ax
  add al, '0'
  cmp al, '9'
  jbe 2f
  add al, 7
2:
  mov dl, al
  call putc
  pop ax
  ret
putc:
  push ax
  mov ah, 2
  int 0x21
  pop ax
  ret
crlf:
  mov dl, 13
  call putc
  mov dl, 10
  call putc
  ret

pattern: .asciz "D:\\*.*"
target: .asciz "D:\\README.TXT"
versioned: .asciz "D:\\README.TXT;1"
newfile: .asciz "D:\\NEW.TXT"
dta: .fill 128, 1, 0
