/* app - never run: the test is whether it builds. */
int main(void)
{
    return 0;
}
