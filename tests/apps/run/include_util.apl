.head 0 +  Application Description: A library of number helpers
.head 1 -  Outline Version - 4.0.22
.head 1 +  Global Declarations
.head 2 +  Constants
.head 3 -  System
.head 3 +  User
.head 4 -  Number: LIB_BASE = 40
.head 2 +  Internal Functions
.head 3 +  Function: LibAddBase
.head 4 -  Description: Its argument plus the library's base
.head 4 +  Returns
.head 5 -  Number:
.head 4 +  Parameters
.head 5 -  Number: n
.head 4 -  Static Variables
.head 4 -  Local variables
.head 4 +  Actions
.head 5 -  Return n + LIB_BASE
