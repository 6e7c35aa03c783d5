#pragma once

// A configuration for tests that uses every statement of the keyword table, in a file system
// that holds the directory c:\fido\in, the file c:\fido\tab.chs and the included file
// c:\fido\carbons.cfg.

namespace lantern::testing {

// Every statement of the keyword table at least once, with the references between tables
// (links of areas, a link's packer, route targets, carbon targets) and the texts that a link
// shares by default (a handle that is its name, passwords taken from "password").
inline const char* const everyStatement = R"(version 0.15
name Lantern Node
location Town
sysop Joe Doe
address 2:5020/1
address 2:5020/1.1@fidonet
inbound c:\fido\in
protinbound c:\fido\in
listinbound c:\fido\in
localinbound c:\fido\in
tempinbound c:\fido\in
outbound c:\fido\in
ticoutbound c:\fido\in
public c:\fido\in
logfiledir c:\fido\in
dupehistorydir c:\fido\in
nodelistdir c:\fido\in
fileareabasedir c:\fido\in
passfileareadir c:\fido\in
msgbasedir c:\fido\in
magic c:\fido\in
semadir c:\fido\in
badfilesdir c:\fido\in
pack zip zip -9 $a $f
unpack "unzip -o $a" 0 504b0304
link Uplink
aka 2:5020/10
ouraka 2:5020/1.1
pktpwd pkt
password secret
autoareacreate on
autofilecreate on
forwardrequests on
frequestfromuplink off
forwardpkts secure
allowemptypktpwd on
autoareacreatedefaults -b Squish
autofilecreatedefaults -h
areafix off
filefix off
pause
autopause 7
remoterobotname AreaFix
export on
import off
mandatory on
manual off
optgrp AB
level 10
arcmailsize 500
ticpwd tic
areafixpwd af
filefixpwd ff
bbspwd bbs
sessionpwd sess
handle Up
email up@example.org
echomailflavour crash
fileechoflavour hold
packer zip
forwardrequestfile c:\fido\tab.chs
autoareacreatefile areas.new
autofilecreatefile files.new
accessgrp A
linkgrp B
link Second
aka 2:5020/20
password pw
password pw2
netMailarea netmail c:\fido\msg\netmail -a 2:5020/1 2:5020/10
netarea net2 c:\fido\msg\net2
dupearea dupes c:\fido\msg\dupes
badarea bad c:\fido\msg\bad
echoarea Fido.Ger c:\fido\msg\ger -d "German echo" -g A -p 14 -dupeCheck move 2:5020/10 -r 2:5020/20
localarea local c:\fido\msg\local -l lr -w wr -r rr
filearea Soft c:\files\soft -d "Soft ware" 2:5020/10
bbsarea Games c:\bbs\games -d "Games"
remap John Smith,*,2:5020/10
remap *,2:5020/30@fidonet,2:5020/10@fidonet
route crash 2:5020/10 2:*
routefile hub 1:*
routemail host 3:*
intab c:\fido\tab.chs
outtab c:\fido\tab.chs
areafixhelp c:\fido\tab.chs
filefixhelp c:\fido\tab.chs
echotosslog echotoss.log
importlog import.log
linkwithimportlog linked.log
fileareaslog c:\fido\tab.chs
filenewareaslog c:\fido\tab.chs
longnamelist c:\fido\tab.chs
filearclist c:\fido\tab.chs
filepasslist c:\fido\tab.chs
filedupelist c:\fido\tab.chs
msgidfile c:\fido\tab.chs
loglevels 12345
include c:\fido\carbons.cfg
carbonfrom Bob
carbonmove LOCAL
carbonkludge MSGID
carboncopy net2
carbonsubj Hello
carbonextern prog.exe
carbontext secret
carbondelete
carbonreason watched
lockfile lantern.lck
tempoutbound c:\fido\in
areafixfrompkt
areafixkillreports
areafixkillrequests
filefixkillreports
filefixkillrequests
createdirs
longdirnames
splitdirs
adddlc
filesingledescline
filecheckdest
publicgroup A
logechotoscreen
separatebundles
carbonandquit
carbonkeepsb
ignorecapword
reportto Joe
defarcmailsize 500
areafixmsgsize 32000
afterunpack after.bat
beforepack before.bat
areafixsplitstr ---
filedescpos 40
dlcdigits 2
filemaxdupeage 30
filefileumask 022
filedirumask 022
filelocalpwd local
fileldescstring ---
fidouserlist users.lst
nodelist NODELIST
diffupdate NODEDIFF
fullupdate NODELIST.ZIP
defaultzone 2
nodelistformat points24
logowner fido
logperm 644
)";

// Read through "include", so that the statements of an included file are released too.
inline const char* const includedStatements = "carbonto Joe\ncarbonarea fido.ger\n";

}  // namespace lantern::testing
