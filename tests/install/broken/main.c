/* broken - never runs: its definitions do not compile. */
int main(void)
{
    return 0;
}
